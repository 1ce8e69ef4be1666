/*
 * Reads typed values out of the JSON arguments of one command. The typed getters look a key up
 * with find() and, on a mismatch, record a message through fail() or fail_type() and return an
 * empty or fallback value. A caller can therefore read several keys in a row and check for an
 * error once at the end. Optional getters treat an absent key and null alike; required ones report
 * both, with different messages.
 */
#include "host/core/arguments.hpp"

namespace ov {
namespace {

// value() hands out a reference, so the null it gives for a missing key must outlive the call.
const Json& null_json() {
    static const Json null;
    return null;
}

}  // namespace

std::string describe_json_value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean `" + value.dump() + "`";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case Json::value_t::number_float:
            return "floating point `" + value.dump() + "`";
        case Json::value_t::string:
            return "string " + value.dump();
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

ArgumentReader::ArgumentReader(std::string_view operation, const Json& args)
    : operation_(operation), args_(args) {}

const Json* ArgumentReader::find(std::string_view key) const {
    // Arguments that are not an object count as having no keys: a required key is then reported
    // missing, an optional one takes its default.
    if (!args_.is_object()) return nullptr;
    const auto found = args_.find(key);
    return found == args_.end() ? nullptr : &*found;
}

const Json& ArgumentReader::value(std::string_view key) const {
    const Json* found = find(key);
    return found ? *found : null_json();
}

void ArgumentReader::fail(std::string_view key, const std::string& reason) {
    // The first failure wins and later ones are dropped, so the order in which a command reads its
    // keys decides which error the page sees.
    if (error_) return;
    error_ = "invalid args `" + std::string(key) + "` for command `" + operation_ + "`: " + reason;
}

// The number 5 where a string is expected gives the reason "invalid type: integer `5`, expected a
// string".
void ArgumentReader::fail_type(std::string_view key, const Json& found, std::string_view expected) {
    fail(key,
         "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected));
}

std::optional<std::string> ArgumentReader::string(std::string_view key) {
    const Json* found = find(key);
    if (!found) {
        fail(key, "command " + operation_ + " missing required key " + std::string(key));
        return std::nullopt;
    }
    if (!found->is_string()) {
        fail_type(key, *found, "a string");
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<std::string> ArgumentReader::optional_string(std::string_view key) {
    const Json* found = find(key);
    if (!found || found->is_null()) return std::nullopt;
    if (!found->is_string()) {
        fail_type(key, *found, "a string");
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool ArgumentReader::boolean(std::string_view key, bool fallback) {
    const Json* found = find(key);
    if (!found || found->is_null()) return fallback;
    if (!found->is_boolean()) {
        fail_type(key, *found, "a boolean");
        // A wrong type returns the fallback too; only the recorded error tells it from an absent
        // key.
        return fallback;
    }
    return found->get<bool>();
}

std::optional<std::int64_t> ArgumentReader::integer(std::string_view key) {
    const Json* found = find(key);
    if (!found) {
        fail(key, "command " + operation_ + " missing required key " + std::string(key));
        return std::nullopt;
    }
    // 5.0 is refused as well, because the JSON library stores it as floating point.
    if (!found->is_number_integer()) {
        fail_type(key, *found, "an integer");
        return std::nullopt;
    }
    // An unsigned value may still fit, so the value is tested and not just the type.
    // 9223372036854775808 is one above INT64_MAX and would turn negative in the conversion below.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > INT64_MAX) {
        fail(key, "integer out of range");
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

std::vector<std::string> ArgumentReader::optional_strings(std::string_view key) {
    std::vector<std::string> strings;
    const Json* found = find(key);
    if (!found || found->is_null()) return strings;
    if (!found->is_array()) {
        fail_type(key, *found, "a sequence of strings");
        return strings;
    }
    for (const Json& item : *found) {
        if (!item.is_string()) {
            fail_type(key, item, "a string");
            // One bad item discards the strings gathered so far. An empty list can thus mean
            // absent, null, empty or failed.
            return {};
        }
        strings.push_back(item.get<std::string>());
    }
    return strings;
}

}  // namespace ov
