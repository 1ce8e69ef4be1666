#pragma once
// One file of the page as compiled into the program: its key ("/index.html") and its
// Brotli-compressed bytes.
#include <span>
#include <string_view>

namespace ov {

struct EmbeddedAsset {
    std::string_view key;
    std::span<const unsigned char> compressed;
};

// The nine page files, generated at build time from page/ and the npm packages.
std::span<const EmbeddedAsset> embedded_page_assets();

// The script the host injects into the page before any page script runs.
std::string_view embedded_bridge_script();

}  // namespace ov
