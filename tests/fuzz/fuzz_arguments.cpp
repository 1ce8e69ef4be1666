// The decoding of one call's named arguments: any JSON object, any key asked for in any way.
#include "host/core/arguments.hpp"
#include "tests/fuzz/fuzz_support.hpp"

// Takes the input as one call's arguments and checks that each reader either gives a fitting value
// or reports a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // skips.
    const ov::Json args = ov::Json::parse(ov::fuzz::as_text(data, size), nullptr, false);
    if (args.is_discarded()) return 0;
    OV_FUZZ_CHECK(!ov::describe_json_value(args).empty());
    if (!args.is_object()) return 0;  // the router refuses other messages before decoding

    // Each key is asked for with every reader, one reader per call, as the operations do.
    const std::vector<std::string> keys = [&args] {
        // These names are tried even for "{}", so absent keys are covered whatever the object
        // holds.
        std::vector<std::string> found{"path", "url", "missing"};
        for (const auto& [key, value] : args.items()) found.push_back(key);
        return found;
    }();
    for (const std::string& key : keys) {
        // An absent key and an explicit null both read as null here. The conditional yields a
        // temporary, which the reference keeps alive for the whole round.
        const ov::Json& raw = args.contains(key) ? args.at(key) : ov::Json();
        {
            ov::ArgumentReader reader("fuzz", args);
            const auto text = reader.string(key);
            // Exactly one of value and failure: {"path": 5} must give no text, and an error that
            // names the call, "fuzz".
            OV_FUZZ_CHECK(text.has_value() == !reader.failed());
            if (text) OV_FUZZ_CHECK(raw.is_string() && *text == raw.get<std::string>());
            if (reader.failed()) {
                OV_FUZZ_CHECK(reader.error().kind == ov::ErrorKind::invalid_argument);
                OV_FUZZ_CHECK(reader.error().text.find("fuzz") != std::string::npos);
            }
        }
        {
            ov::ArgumentReader reader("fuzz", args);
            const auto text = reader.optional_string(key);
            // A null or absent optional argument counts as not given, which is no failure.
            if (raw.is_null()) OV_FUZZ_CHECK(!text && !reader.failed());
        }
        {
            ov::ArgumentReader reader("fuzz", args);
            // With true passed in, {"path": false} tells a value that was read from one merely
            // handed back.
            const bool flag = reader.boolean(key, true);
            if (!reader.failed() && raw.is_boolean()) OV_FUZZ_CHECK(flag == raw.get<bool>());
        }
        {
            ov::ArgumentReader reader("fuzz", args);
            const auto number = reader.integer(key);
            OV_FUZZ_CHECK(number.has_value() == !reader.failed());
        }
        {
            ov::ArgumentReader reader("fuzz", args);
            const std::vector<std::string> list = reader.optional_strings(key);
            // If a list such as ["a", 1] is refused, the "a" must not be left in the result.
            if (reader.failed()) OV_FUZZ_CHECK(list.empty());
        }
        OV_FUZZ_CHECK(!ov::describe_json_value(raw).empty());
    }
    return 0;
}
