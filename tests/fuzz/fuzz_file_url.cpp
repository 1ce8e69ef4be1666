// File URLs of open-document requests turned into paths, and the percent-decoding under them.
#include <glib.h>

#include "host/url/file_url.hpp"
#include "host/url/percent.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = ov::fuzz::as_text(data, size);

    // Decoding only shortens: every escape is three bytes for one.
    const std::string bytes = ov::percent_decode_bytes(text);
    OV_FUZZ_CHECK(bytes.size() <= text.size());
    const std::string lossy = ov::percent_decode_lossy(text);
    OV_FUZZ_CHECK(ov::fuzz::is_utf8(lossy));
    OV_FUZZ_CHECK(ov::make_valid_utf8(lossy) == lossy);  // valid text stays as it is
    if (ov::fuzz::is_utf8(bytes)) OV_FUZZ_CHECK(lossy == bytes);
    // Text without "%" is not changed by decoding.
    if (text.find('%') == std::string_view::npos) OV_FUZZ_CHECK(bytes == text);

    const std::optional<std::string> path = ov::file_url_to_path(text);
    if (path) {
        OV_FUZZ_CHECK(!path->empty() && path->front() == '/');
        OV_FUZZ_CHECK(path->find('\0') == std::string::npos);
        OV_FUZZ_CHECK(ov::fuzz::is_utf8(*path));
    }
    OV_FUZZ_CHECK(ov::first_local_path({std::string(text)}) == path);
    return 0;
}
