/*
 * Checks how a content type is chosen from a name and the content's bytes. One table drives the
 * test, and a single loop hands each row's name and bytes to content_type_for and compares the
 * answer with the row's type. Rows whose name and bytes disagree, such as /a.css with PNG bytes,
 * settle which one wins. Rows with empty bytes leave the choice to the name alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/schemes/content_type.hpp"

namespace ov {
namespace {

using namespace std::string_view_literals;

struct TypeCase {
    std::string_view name;
    // The size travels with the view, so literals with the sv suffix keep their embedded zero
    // bytes. Without it the view would end at the first zero, and the icon row, which begins with
    // two, would be empty.
    std::string_view bytes;
    std::string_view type;
};

// A signature has to match in full. The bytes \x89PN stop one short of the row above that counts
// as PNG, so /a.js falls through to its extension.
TEST(ContentType, NameThenSignatureThenExtension) {
    const TypeCase cases[] = {
        // SVG goes by name, before any signature.
        {"/logo.svg", "\x89PNG\r\n\x1a\n"sv, "image/svg+xml"},
        {"/LOGO.Svg", "<svg/>", "image/svg+xml"},
        // Signatures beat the extension.
        {"/a.css", "\x89PNG\r\n\x1a\n\0\0"sv, "image/png"},
        {"/a.js", "\xff\xd8\xff\xdb"sv, "image/jpeg"},
        {"/a", "GIF87a", "image/gif"},
        {"/a", "RIFF\x24\0\0\0WEBPVP8 "sv, "image/webp"},
        {"/a", "RIFF\x24\0\0\0WAVEfmt "sv, "audio/wav"},
        {"/a", "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0"sv, "image/bmp"},
        {"/a", "\0\0\1\0\1\0"sv, "image/vnd.microsoft.icon"},
        {"/a", "II*\0"sv, "image/tiff"},
        {"/a",
         "\0\0\0\x1c"
         "ftypavif"sv,
         "image/avif"},
        {"/a", "%PDF-1.7", "application/pdf"},
        {"/a.html", "PK\3\4"sv, "application/zip"},
        {"/a", "\x1f\x8b\x08"sv, "application/gzip"},
        {"/a", "wOF2", "font/woff2"},
        {"/a", "wOFF", "font/woff"},
        {"/a", "\0asm\1\0\0\0"sv, "application/wasm"},
        // Near misses are not signatures.
        {"/a.css", "BM is a band", "text/css"},
        {"/a", "RIFF\x24\0\0\0XXXX"sv, "text/html"},
        {"/a.js", "\x89PN"sv, "text/javascript"},
        // Extensions, in any case; the last dot of the last component counts.
        {"/index.html", "<!doctype html>", "text/html"},
        {"/lib/marked.min.js", "!function", "text/javascript"},
        {"/m.MJS", "", "text/javascript"},
        {"/s.css", "", "text/css"},
        {"/s.sass", "", "text/css"},
        {"/s.styl", "", "text/css"},
        {"/d.json", "{}", "application/json"},
        {"/f.ico", "", "image/vnd.microsoft.icon"},
        {"/f.bin", "", "application/octet-stream"},
        {"/notes.md", "# Title", "text/html"},
        {"/lib.js/readme", "", "text/html"},
        {"/no-extension", "", "text/html"},
    };
    for (const TypeCase& c : cases) {
        EXPECT_EQ(content_type_for(c.name, c.bytes), c.type) << c.name << " / " << c.bytes;
    }
}

}  // namespace
}  // namespace ov
