/*
 * Reads a Range header in two stages. parse_header() and parse_spec() turn the text into RangeSpec
 * values without knowing the file, then resolve() fits each one to the file's size. A fault in the
 * first stage discards the whole header and selects the whole file; a range that fails in the
 * second is merely dropped. The request is unsatisfiable only when no range survives.
 */
#include "host/schemes/byte_ranges.hpp"

#include <glib.h>

#include <limits>

namespace ov {

namespace {

// A range as written, before it is held against the file's size.
struct RangeSpec {
    std::optional<std::uint64_t> first;  // absent for a suffix range "-n"
    std::optional<std::uint64_t> last;   // absent for "a-"; the suffix length for "-n"
};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Digits only; a number too large for 64 bits saturates, which still compares correctly
// with any real file size.
std::optional<std::uint64_t> parse_number(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (!g_ascii_isdigit(c)) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the product cannot wrap. With 1844674407370955161 so far, a
        // next digit 5 still fits and gives the maximum, while 6 saturates. A saturated value
        // stays at the maximum through further digits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

std::optional<RangeSpec> parse_spec(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view before = text.substr(0, dash);
    const std::string_view after = text.substr(dash + 1);
    // "-500" asks for the last 500 bytes, so the number is a length and goes into last. A lone "-"
    // has no number and is malformed.
    if (before.empty()) {
        auto suffix = parse_number(after);
        if (!suffix) return std::nullopt;
        return RangeSpec{std::nullopt, suffix};
    }
    auto first = parse_number(before);
    if (!first) return std::nullopt;
    if (after.empty()) return RangeSpec{first, std::nullopt};
    auto last = parse_number(after);
    // A reversed range such as "5-2" makes the whole header malformed. Rejecting it here also
    // keeps ByteRange::length() from wrapping.
    if (!last || *last < *first) return std::nullopt;
    return RangeSpec{first, last};
}

std::optional<std::vector<RangeSpec>> parse_header(std::string_view header) {
    header = trim(header);
    const std::size_t equals = header.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view unit = trim(header.substr(0, equals));
    // The length is checked first because the view need not end in a NUL, and the comparison must
    // not read past it.
    if (unit.size() != 5 || g_ascii_strncasecmp(unit.data(), "bytes", 5) != 0) {
        return std::nullopt;
    }
    std::vector<RangeSpec> specs;
    std::string_view rest = header.substr(equals + 1);
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view element = trim(rest.substr(0, comma));
        if (!element.empty()) {  // HTTP lists may hold empty elements
            auto spec = parse_spec(element);
            if (!spec) return std::nullopt;
            specs.push_back(*spec);
            // The 65th range rejects the header, so the caller sends the whole file.
            if (specs.size() > kMaxRanges) return std::nullopt;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (specs.empty()) return std::nullopt;
    return specs;
}

std::optional<ByteRange> resolve(const RangeSpec& spec, std::uint64_t size) {
    // For an empty file size - 1 would wrap, so no range can be met.
    if (size == 0) return std::nullopt;
    if (!spec.first) {
        const std::uint64_t suffix = *spec.last;
        if (suffix == 0) return std::nullopt;
        // With size 1000, a suffix of 200 gives 800-999, and a suffix of 5000 gives the whole
        // file, 0-999.
        return ByteRange{suffix >= size ? 0 : size - suffix, size - 1};
    }
    if (*spec.first >= size) return std::nullopt;
    // With size 1000, "900-5000" is cut to 900-999 and "500-" gives 500-999.
    const std::uint64_t last = spec.last && *spec.last < size ? *spec.last : size - 1;
    return ByteRange{*spec.first, last};
}

}  // namespace

RangeSelection select_ranges(std::optional<std::string_view> range_header, std::uint64_t size) {
    if (!range_header) return {};
    const auto specs = parse_header(*range_header);
    if (!specs) return {};
    RangeSelection selection{.kind = RangeSelection::Kind::unsatisfiable, .ranges = {}};
    // Overlapping or repeated ranges are kept as they are, neither merged nor sorted. With size
    // 1000, "bytes=0-0,5000-" yields just 0-0 and is still partial.
    for (const RangeSpec& spec : *specs) {
        if (auto range = resolve(spec, size)) selection.ranges.push_back(*range);
    }
    if (!selection.ranges.empty()) selection.kind = RangeSelection::Kind::partial;
    return selection;
}

}  // namespace ov
