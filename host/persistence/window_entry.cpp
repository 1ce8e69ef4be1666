/*
 * Converts the window table to JSON text and back. Reading is all or nothing: `parse_window_table`
 * passes each value to `read_entry`, and a single bad member voids the whole table, not just its
 * own window. Writing builds an ordered object, so that the members come out in the order they are
 * listed here.
 */
#include "host/persistence/window_entry.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <vector>

#include "host/persistence/pretty_json.hpp"

namespace ov {
namespace {

using Json = nlohmann::json;

// Each number is compared in its own 64-bit type, because neither type holds the whole range of
// the other. For a 32-bit unsigned target 4294967296 fails in the first branch and -1 in the
// second; 800.0 is a floating-point number to the JSON reader and fails at once. `out` is written
// on success only.
template <typename Integer>
bool read_integer(const Json& entry, const char* name, Integer& out) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_number_integer()) return false;
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) return false;
        out = static_cast<Integer>(value);
        return true;
    }
    const auto value = found->get<std::int64_t>();
    if (value < static_cast<std::int64_t>(std::numeric_limits<Integer>::min()) ||
        value > static_cast<std::int64_t>(std::numeric_limits<Integer>::max())) {
        return false;
    }
    out = static_cast<Integer>(value);
    return true;
}

bool read_boolean(const Json& entry, const char* name, bool& out) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
}

std::optional<WindowEntry> read_entry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    WindowEntry read;
    // The chain stops at the first member that fails. What was read until then is dropped with
    // `read`, so a half-filled entry does not get out.
    const bool complete =
        read_integer(entry, "width", read.width) && read_integer(entry, "height", read.height) &&
        read_integer(entry, "x", read.x) && read_integer(entry, "y", read.y) &&
        read_integer(entry, "prev_x", read.prev_x) && read_integer(entry, "prev_y", read.prev_y) &&
        read_boolean(entry, "maximized", read.maximized) &&
        read_boolean(entry, "visible", read.visible) &&
        read_boolean(entry, "decorated", read.decorated) &&
        read_boolean(entry, "fullscreen", read.fullscreen);
    if (!complete) return std::nullopt;
    return read;
}

}  // namespace

std::optional<WindowTable> parse_window_table(std::string_view text) {
    // The JSON reader keeps one of two equal names silently; the file's rule is that a
    // name given twice spoils it, so names are watched per object as they are read.
    std::vector<std::set<std::string>> names;
    bool repeated = false;
    const Json::parser_callback_t watch = [&](int /*depth*/, Json::parse_event_t event,
                                              Json& parsed) {
        // Each open object has its own set of names, the innermost at the back. In {"main": {"x":
        // 1, "x": 2}} the second "x" is already in the inner set and marks a repeat, while a label
        // that is itself "x" sits in the outer set and does not clash.
        if (event == Json::parse_event_t::object_start) names.emplace_back();
        if (event == Json::parse_event_t::object_end && !names.empty()) names.pop_back();
        if (event == Json::parse_event_t::key && !names.empty() &&
            !names.back().insert(parsed.get<std::string>()).second) {
            repeated = true;
        }
        // Returning false would drop the value from the result; the callback only watches.
        return true;
    };
    const Json file = Json::parse(text, watch, /*allow_exceptions=*/false);
    // Text that is not JSON, empty text included, parses to a discarded value, which is not an
    // object. The text "{}" passes and gives an empty table.
    if (repeated || !file.is_object()) return std::nullopt;

    WindowTable table;
    for (const auto& [label, value] : file.items()) {
        auto entry = read_entry(value);
        if (!entry) return std::nullopt;
        table.emplace(label, *entry);
    }
    return table;
}

std::string window_table_text(const WindowTable& table) {
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    for (const auto& [label, entry] : table) {
        // Each inner pair begins with a string, so the braces make an object and not an array of
        // arrays.
        file[label] = {
            {"width", entry.width},
            {"height", entry.height},
            {"x", entry.x},
            {"y", entry.y},
            {"prev_x", entry.prev_x},
            {"prev_y", entry.prev_y},
            {"maximized", entry.maximized},
            {"visible", entry.visible},
            {"decorated", entry.decorated},
            {"fullscreen", entry.fullscreen},
        };
    }
    return pretty_json(file);
}

}  // namespace ov
