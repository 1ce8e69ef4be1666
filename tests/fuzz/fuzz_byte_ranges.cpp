// The Range header of asset requests, held against a file size taken from the input.
#include <cstring>

#include "host/schemes/byte_ranges.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks a file size: small ones often, and the largest possible.
    std::uint64_t file_size = 0;
    if (size > 0) {
        const std::uint8_t pick = data[0];
        file_size = pick == 0xFF ? std::numeric_limits<std::uint64_t>::max() : pick;
        ++data;
        --size;
    }
    const std::string_view header = ov::fuzz::as_text(data, size);
    const ov::RangeSelection selection = ov::select_ranges(header, file_size);

    using Kind = ov::RangeSelection::Kind;
    switch (selection.kind) {
        case Kind::whole:
        case Kind::unsatisfiable:
            OV_FUZZ_CHECK(selection.ranges.empty());
            break;
        case Kind::partial:
            OV_FUZZ_CHECK(!selection.ranges.empty());
            OV_FUZZ_CHECK(selection.ranges.size() <= ov::kMaxRanges);
            for (const ov::ByteRange& range : selection.ranges) {
                OV_FUZZ_CHECK(range.first <= range.last);
                OV_FUZZ_CHECK(range.last < file_size);
                OV_FUZZ_CHECK(range.length() >= 1 && range.length() <= file_size);
            }
            break;
    }
    // An empty file has no byte to send: never a partial answer.
    if (file_size == 0) OV_FUZZ_CHECK(selection.kind != Kind::partial);
    // Only a header in the "bytes" unit selects anything.
    if (selection.kind != Kind::whole) OV_FUZZ_CHECK(header.find('=') != std::string_view::npos);
    return 0;
}
