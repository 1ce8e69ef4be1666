#pragma once
// Decodes the named arguments of one call from the page. The first failure is kept as the call's
// error text, which names the argument, the operation and the reason:
//   invalid args `path` for command `read_md_file`: missing required key `path`
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/json.hpp"
#include "host/core/result.hpp"

namespace ov {

class ArgumentReader {
  public:
    ArgumentReader(std::string_view operation, const Json& args);

    // A key that must be present and hold a string.
    std::optional<std::string> string(std::string_view key);
    // A key that may be absent or null; otherwise a string.
    std::optional<std::string> optional_string(std::string_view key);
    // A key that may be absent or null (giving `fallback`); otherwise a boolean.
    bool boolean(std::string_view key, bool fallback);
    // A key that must be present and hold a whole number.
    std::optional<std::int64_t> integer(std::string_view key);
    // A key that may be absent or null; otherwise an array of strings.
    std::vector<std::string> optional_strings(std::string_view key);
    // The raw value of a key; null when absent.
    const Json& value(std::string_view key) const;

    // Records a failure of `key` found by the caller's own decoding.
    void reject(std::string_view key, const std::string& reason) { fail(key, reason); }

    bool failed() const { return error_.has_value(); }
    // The first failure, of kind invalid_argument (an empty text when nothing failed).
    Error error() const {
        return Error{ErrorKind::invalid_argument, error_.value_or(std::string())};
    }

  private:
    const Json* find(std::string_view key) const;
    void fail(std::string_view key, const std::string& reason);
    void fail_type(std::string_view key, const Json& found, std::string_view expected);

    std::string operation_;
    const Json& args_;
    std::optional<std::string> error_;
};

// How a JSON value is described in an argument error: "integer `5`", "null", "map", ...
std::string describe_json_value(const Json& value);

}  // namespace ov
