/*
 * Chooses a content type from a file's name and leading bytes. content_type_for() lets an svg
 * extension decide first, then asks content_type_from_signature(), and falls back to the extension
 * table, which ends in "text/html". The signature step combines two special tests, for BMP and
 * RIFF, with a table of fixed magics. The views returned refer to string literals, so they outlive
 * the name and bytes passed in.
 */
#include "host/schemes/content_type.hpp"

#include <array>

#include "host/core/ascii.hpp"

namespace ov {

namespace {

// The sv suffix on the magics matters: it keeps embedded zero bytes, where a plain literal would
// end at the first one. Offset plus magic length must stay within kSignatureLength, or callers
// that pass only that many bytes could not match the entry.
struct Signature {
    std::size_t offset;
    std::string_view magic;
    std::string_view type;
};

using namespace std::string_view_literals;

// Checked in order; each entry is the format's fixed magic at its fixed offset.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"sv},
    Signature{0, "\xff\xd8\xff"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Signature{0, "II*\x00"sv, "image/tiff"sv},
    Signature{0, "MM\x00*"sv, "image/tiff"sv},
    Signature{4, "ftypavif"sv, "image/avif"sv},
    Signature{4, "ftypheic"sv, "image/heic"sv},
    Signature{4, "ftypisom"sv, "video/mp4"sv},
    Signature{4, "ftypmp42"sv, "video/mp4"sv},
    Signature{0, "\x1a\x45\xdf\xa3"sv, "video/webm"sv},
    Signature{0, "%PDF-"sv, "application/pdf"sv},
    Signature{0, "PK\x03\x04"sv, "application/zip"sv},
    Signature{0, "\x1f\x8b"sv, "application/gzip"sv},
    Signature{0, "7z\xbc\xaf\x27\x1c"sv, "application/x-7z-compressed"sv},
    Signature{0, "\3757zXZ\0"sv, "application/x-xz"sv},  // FD '7' 'z' 'X' 'Z' 00
    Signature{0, "\x28\xb5\x2f\xfd"sv, "application/zstd"sv},
    Signature{0, "wOFF"sv, "font/woff"sv},
    Signature{0, "wOF2"sv, "font/woff2"sv},
    Signature{0, "OTTO"sv, "font/otf"sv},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"sv},
    Signature{0, "\0asm"sv, "application/wasm"sv},
    Signature{0, "OggS"sv, "audio/ogg"sv},
    Signature{0, "fLaC"sv, "audio/flac"sv},
    Signature{0, "ID3"sv, "audio/mpeg"sv},
};

bool has_at(std::string_view bytes, std::size_t offset, std::string_view magic) {
    // The length test comes first because substr() throws when the offset lies past the end.
    // "ftypavif" at offset 4 needs 12 bytes; shorter input simply does not match.
    return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

// RIFF containers name their content after the chunk size.
std::optional<std::string_view> riff_type(std::string_view bytes) {
    if (!has_at(bytes, 0, "RIFF")) return std::nullopt;
    if (has_at(bytes, 8, "WEBP")) return "image/webp";
    if (has_at(bytes, 8, "WAVE")) return "audio/wav";
    if (has_at(bytes, 8, "AVI ")) return "video/x-msvideo";
    return std::nullopt;
}

// "BM" alone is too common at the start of text; the header's reserved fields are zero.
bool is_bmp(std::string_view bytes) {
    // The 14 bytes are the full BMP file header, with the reserved fields at bytes 6 to 9.
    return bytes.size() >= 14 && bytes.starts_with("BM") && bytes.substr(6, 4) == "\0\0\0\0"sv;
}

// Looks only at the last path component, so "/a.b/readme" has no extension. "x.tar.gz" gives "gz",
// and ".html" gives "html".
std::string_view extension_of(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = last.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view{} : last.substr(dot + 1);
}

std::string_view content_type_from_extension(std::string_view extension) {
    struct Mapping {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr std::array kMappings{
        Mapping{"html", "text/html"},
        Mapping{"js", "text/javascript"},
        Mapping{"mjs", "text/javascript"},
        Mapping{"css", "text/css"},
        Mapping{"less", "text/css"},
        Mapping{"sass", "text/css"},
        Mapping{"styl", "text/css"},
        Mapping{"json", "application/json"},
        Mapping{"ico", "image/vnd.microsoft.icon"},
        Mapping{"bin", "application/octet-stream"},
    };
    for (const Mapping& mapping : kMappings) {
        if (equal_ignoring_case(extension, mapping.extension)) return mapping.type;
    }
    // Also reached with an empty extension, since no mapping has one.
    return "text/html";
}

}  // namespace

std::optional<std::string_view> content_type_from_signature(std::string_view bytes) {
    if (is_bmp(bytes)) return "image/bmp";
    if (auto type = riff_type(bytes)) return type;
    for (const Signature& signature : kSignatures) {
        if (has_at(bytes, signature.offset, signature.magic)) return signature.type;
    }
    return std::nullopt;
}

std::string_view content_type_for(std::string_view name, std::string_view leading_bytes) {
    // SVG is text without a fixed magic, so the name has to decide, and it does so whatever the
    // bytes are. For other names the bytes win: PNG data in a file called "a.js" is served as
    // "image/png".
    if (equal_ignoring_case(extension_of(name), "svg")) return "image/svg+xml";
    if (auto type = content_type_from_signature(leading_bytes)) return *type;
    return content_type_from_extension(extension_of(name));
}

}  // namespace ov
