// Request paths of the application scheme against a small table of page files.
#include <brotli/encode.h>

#include <array>
#include <memory>
#include <vector>

#include "host/assets/asset_table.hpp"
#include "host/schemes/app_scheme.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

struct PageFile {
    std::string_view key;
    std::string_view content;
};

// The contents all differ, so a body tells which file it came from. The last key is split into two
// literals because the "e" after "\x8D" would otherwise be read as another hex digit.
constexpr std::array kFiles{
    PageFile{"/index.html", "<!doctype html><title>page</title>"},
    PageFile{"/main.js", "main();"},
    PageFile{"/lib/marked.min.js", "marked();"},
    PageFile{"/docs.html", "<p>docs</p>"},
    PageFile{"/guide/index.html", "<p>guide</p>"},
    PageFile{"/my file.css", "spaced{}"},
    PageFile{"/\xC4\x8D" "ek.css", "czech{}"},
};

std::vector<unsigned char> compress(std::string_view text) {
    // Goes in as the room in the buffer and comes back as the length written, to which the buffer
    // is then cut.
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
    std::vector<unsigned char> out(size);
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               text.size(), reinterpret_cast<const std::uint8_t*>(text.data()),
                               &size, out.data())) {
        std::abort();
    }
    out.resize(size);
    return out;
}

// The compressed bytes live as long as the run, like the program's embedded ones.
const ov::AssetTable& table() {
    // Each static here is built from the one before it, on the first call only, so the order
    // matters and the compression is done once per run, not once per input.
    static const std::vector<std::vector<unsigned char>> compressed = [] {
        std::vector<std::vector<unsigned char>> all;
        for (const PageFile& file : kFiles) all.push_back(compress(file.content));
        return all;
    }();
    static const std::vector<ov::EmbeddedAsset> assets = [] {
        std::vector<ov::EmbeddedAsset> all;
        for (std::size_t i = 0; i < kFiles.size(); ++i) all.push_back({kFiles[i].key, compressed[i]});
        return all;
    }();
    static const ov::AssetTable table(assets);
    return table;
}

}  // namespace

// The whole input is one request path. Only the table outlives an input, so a failing input can be
// replayed alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ov::Response response = ov::answer_app_request(ov::fuzz::as_text(data, size), table());
    // Every path finds a page file (the page document at the latest), so 404 never comes.
    OV_FUZZ_CHECK(response.status == 200);
    bool known = false;
    // The list holds the plain text, so a match shows that the body was decompressed completely
    // and belongs to one file.
    for (const PageFile& file : kFiles) known = known || file.content == response.body;
    OV_FUZZ_CHECK(known);
    const auto type = response.header("Content-Type");
    OV_FUZZ_CHECK(type.has_value());
    if (*type == "text/html") OV_FUZZ_CHECK(response.header("Content-Security-Policy").has_value());
    return 0;
}
