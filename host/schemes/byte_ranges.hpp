#pragma once
// Interpreting an HTTP Range request header against a file of known size.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ov {

// Inclusive byte positions, both within the file.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;

    std::uint64_t length() const { return last - first + 1; }
    bool operator==(const ByteRange&) const = default;
};

struct RangeSelection {
    enum class Kind {
        whole,          // no header, another unit, a malformed header: send the whole file
        partial,        // send `ranges`, in the order asked for
        unsatisfiable,  // every range starts past the end: 416
    };
    Kind kind = Kind::whole;
    std::vector<ByteRange> ranges;
};

// More ranges than this in one header are not served piecewise; the whole file is sent.
inline constexpr std::size_t kMaxRanges = 64;

// Accepts "bytes=a-b", "bytes=a-" and "bytes=-n", comma-separated. Ranges that start past
// the end are dropped; ends past the end are clamped.
RangeSelection select_ranges(std::optional<std::string_view> range_header, std::uint64_t size);

}  // namespace ov
