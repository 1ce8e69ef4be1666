// Local-file requests: the path decoding and the Range header together, against a scratch
// folder of known files. Input: "<Range header>\n<rest of the path>" (no line: no header).
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "host/schemes/asset_scheme.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

struct KnownFile {
    const char* name;
    std::string_view content;
};

// The empty file makes an empty body a proper answer with status 200.
const std::array kFiles{
    KnownFile{"doc.md", "# doc\nsome words\n"},
    KnownFile{"a b.png", std::string_view("\x89PNG\r\n\x1a\n picture", 17)},
    KnownFile{"\xC4\x8D" "ek.txt", "czech words"},
    KnownFile{"empty", ""},
    KnownFile{"sub/inner.css", "body { color: red }"},
};

// The scratch folder holds the known files, a FIFO (a special file: refused without
// blocking) and a link to doc.md; nothing outside it can be reached without "..".
const ov::fuzz::ScratchFolder& scratch() {
    static const ov::fuzz::ScratchFolder folder;
    // The initializer of a static runs once, so the files are made on the first call and shared by
    // all later inputs. The folder is declared first because the filling needs its path.
    static const bool filled = [] {
        std::filesystem::create_directory(folder.path() / "sub");
        for (const KnownFile& file : kFiles) {
            std::ofstream(folder.path() / file.name, std::ios::binary) << file.content;
        }
        ::mkfifo((folder.path() / "pipe").c_str(), 0600);
        // The target is relative, so it resolves inside the scratch folder wherever that lies.
        std::filesystem::create_symlink("doc.md", folder.path() / "link");
        return true;
    }();
    (void)filled;
    return folder;
}

// An empty body would match the first file, since an empty text is found at position 0; the caller
// therefore rules it out beforehand.
bool is_part_of_known_file(std::string_view body) {
    for (const KnownFile& file : kFiles) {
        if (file.content.find(body) != std::string_view::npos) return true;
    }
    return false;
}

// Compares whole contents, so a shortened body, which is_part_of_known_file would accept, fails
// here.
bool is_known_file(std::string_view body) {
    for (const KnownFile& file : kFiles) {
        if (file.content == body) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = ov::fuzz::as_text(data, size);
    std::optional<std::string_view> range;
    std::string_view rest = input;
    // "bytes=2-4\n/doc.md" asks for part of doc.md. A leading newline gives an empty header, which
    // is a different case from no header at all.
    if (const std::size_t line = input.find('\n'); line != std::string_view::npos) {
        range = input.substr(0, line);
        rest = input.substr(line + 1);
    }
    // Nothing is put between the folder and the rest, so the input must bring its own "/":
    // "doc.md" without it would only lengthen the folder's name.
    const std::string url_path = "/" + scratch().path().string() + std::string(rest);

    const ov::Response response = ov::answer_asset_request(url_path, range, "app://localhost");
    // Checked ahead of the switch, so it holds for refusals and errors too.
    OV_FUZZ_CHECK(response.header("Access-Control-Allow-Origin") == "app://localhost");
    switch (response.status) {
        case 200:
            OV_FUZZ_CHECK(is_known_file(response.body));
            break;
        case 206: {
            const auto type = response.header("Content-Type");
            OV_FUZZ_CHECK(type.has_value());
            // A multipart body has boundaries and part headers between its pieces, so it cannot be
            // looked up in a file. A single range can: "bytes=2-4" of doc.md is "doc".
            if (!type->starts_with("multipart/byteranges")) {
                OV_FUZZ_CHECK(!response.body.empty() && is_part_of_known_file(response.body));
                OV_FUZZ_CHECK(response.header("Content-Range").has_value());
            }
            break;
        }
        case 403:
        case 404:
        case 500:
            OV_FUZZ_CHECK(response.body.empty());
            break;
        case 416:
            OV_FUZZ_CHECK(response.body.empty());
            OV_FUZZ_CHECK(response.header("Content-Range").value_or("").starts_with("bytes */"));
            break;
        default:
            // A string literal is never null, so its negation is false and the check fails for
            // each status not listed above.
            OV_FUZZ_CHECK(!"an unexpected status");
    }
    return 0;
}
