#pragma once
// Lossy percent-decoding for paths taken from URLs. It never fails: a "%" that does not
// start a valid escape stays as it is, and bytes that are not UTF-8 become U+FFFD.
#include <string>
#include <string_view>

namespace ov {

// Decodes every "%XX" escape to its byte; malformed escapes are kept literally.
std::string percent_decode_bytes(std::string_view text);

// Replaces every invalid UTF-8 sequence with U+FFFD. NUL bytes are valid UTF-8 and kept,
// so callers that hand the result to the operating system must check for them.
std::string make_valid_utf8(std::string_view bytes);

// percent_decode_bytes followed by make_valid_utf8.
std::string percent_decode_lossy(std::string_view text);

}  // namespace ov
