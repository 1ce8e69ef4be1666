#pragma once
// The Content-Type of a served file, from its name and its first bytes.
#include <cstddef>
#include <optional>
#include <string_view>

namespace ov {

// How many leading bytes the signature check looks at; fewer are fine for short files.
inline constexpr std::size_t kSignatureLength = 16;

// A name ending in ".svg" is SVG; otherwise a known binary signature at the start of the
// bytes decides; otherwise the extension: html, js/mjs, css/less/sass/styl, json, ico, bin.
// Everything else, including no extension, is "text/html". Extensions match in any case.
std::string_view content_type_for(std::string_view name, std::string_view leading_bytes);

// The type of a known binary format whose signature starts the bytes.
std::optional<std::string_view> content_type_from_signature(std::string_view leading_bytes);

}  // namespace ov
