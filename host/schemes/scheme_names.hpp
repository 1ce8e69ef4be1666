#pragma once
// Names of the two custom URL schemes the window's webview is answered on.
#include <string_view>

namespace ov {

// Serves the embedded page; the page's origin is kAppOrigin.
inline constexpr std::string_view kAppScheme = "app";
// Serves files of the user's disk: asset://localhost/<path encoded as one segment>.
inline constexpr std::string_view kAssetScheme = "asset";
inline constexpr std::string_view kSchemeHost = "localhost";
inline constexpr std::string_view kAppOrigin = "app://localhost";
// The entry document the window loads.
inline constexpr std::string_view kAppEntryUrl = "app://localhost/index.html";

}  // namespace ov
