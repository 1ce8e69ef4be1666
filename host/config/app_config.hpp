#pragma once
// The application's constant configuration: identity, the one window and the origin of its
// page. Compiled in; nothing of it is read at run time or ever changed.
#include <string_view>

namespace ov {

struct SemanticVersion {
    int major;
    int minor;
    int patch;
};

struct AppIdentity {
    std::string_view product_name;
    std::string_view version;
    SemanticVersion semantic_version;
    // Reverse-domain name; also the name of the per-user data folder.
    std::string_view identifier;
    std::string_view description;
    std::string_view author;  // named in the About dialog's copyright line
};

struct WindowConfig {
    std::string_view label;
    std::string_view entry_document;  // path under the application scheme
    std::string_view title;
    double inner_width;
    double inner_height;
    bool resizable;
    bool decorations;
};

// Where the page comes from, and the one origin that may call the host.
struct OriginConfig {
    std::string_view app_scheme;    // serves the embedded page
    std::string_view asset_scheme;  // serves the user's files to the page
    std::string_view host;          // the host of both schemes
    std::string_view app_origin;    // app_scheme://host
    std::string_view entry_url;     // app_origin/entry_document: what the window loads
};

struct AppConfig {
    AppIdentity identity;
    WindowConfig window;
    OriginConfig origin;
};

inline constexpr AppConfig app_config{
    .identity =
        {
            .product_name = "ov-md-viewer",
            .version = "0.1.3",
            .semantic_version = {0, 1, 3},
            .identifier = "cz.ovmdviewer.Viewer",
            .description = "Prohlížeč Markdown souborů pro linuxový desktop (GTK + WebKitGTK)",
            .author = "ov-md-viewer developers",
        },
    .window =
        {
            .label = "main",
            .entry_document = "index.html",
            .title = "Markdown Viewer",
            .inner_width = 1000.0,
            .inner_height = 760.0,
            .resizable = true,
            .decorations = true,
        },
    .origin =
        {
            .app_scheme = "app",
            .asset_scheme = "asset",
            .host = "localhost",
            .app_origin = "app://localhost",
            .entry_url = "app://localhost/index.html",
        },
};

// The names the rest of the host uses.
inline constexpr std::string_view kAppScheme = app_config.origin.app_scheme;
inline constexpr std::string_view kAssetScheme = app_config.origin.asset_scheme;
inline constexpr std::string_view kSchemeHost = app_config.origin.host;
inline constexpr std::string_view kAppOrigin = app_config.origin.app_origin;
inline constexpr std::string_view kAppEntryUrl = app_config.origin.entry_url;

}  // namespace ov
