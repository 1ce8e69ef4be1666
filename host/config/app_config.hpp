#pragma once
// The application's constant configuration: identity, the one window, security and
// packaging settings. Compiled in; nothing of it is read at run time or ever changed.
#include <array>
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
    std::string_view author;
};

struct WindowConfig {
    std::string_view label;
    std::string_view entry_document;  // path under the application scheme
    std::string_view title;
    double inner_width;
    double inner_height;
    bool centered;
    bool resizable;
    bool maximizable;
    bool minimizable;
    bool closable;
    bool visible;
    bool focused;
    bool focusable;
    bool decorations;
    bool shadow;
    bool fullscreen;
    bool maximized;
    bool transparent;
    bool always_on_top;
    bool always_on_bottom;
    bool visible_on_all_workspaces;
    bool content_protected;
    bool skip_taskbar;
    bool webview_zoom_hotkeys;  // off: the page zooms its content itself
    bool take_dropped_files;    // dropped files never make the webview navigate away
    bool link_previews;
};

struct SecurityConfig {
    std::string_view app_scheme;  // serves the embedded page
    std::string_view app_host;
    std::string_view app_origin;   // the only origin that may call facility operations
    std::string_view file_scheme;  // serves the user's files to the page
    std::string_view file_scope;   // glob of the paths the file scheme may serve
};

struct BundleConfig {
    std::array<std::string_view, 5> icons;
};

struct AppConfig {
    AppIdentity identity;
    WindowConfig window;
    SecurityConfig security;
    BundleConfig bundle;
};

inline constexpr AppConfig app_config{
    .identity =
        {
            .product_name = "ov-md-viewer",
            .version = "0.1.3",
            .semantic_version = {0, 1, 3},
            .identifier = "cz.ovmdviewer.Viewer",
            .description = "Multiplatformní prohlížeč Markdown souborů (macOS + Windows)",
            .author = "ov-md-viewer developers",
        },
    .window =
        {
            .label = "main",
            .entry_document = "index.html",
            .title = "Markdown Viewer",
            .inner_width = 1000.0,
            .inner_height = 760.0,
            .centered = false,
            .resizable = true,
            .maximizable = true,
            .minimizable = true,
            .closable = true,
            .visible = true,
            .focused = true,
            .focusable = true,
            .decorations = true,
            .shadow = true,
            .fullscreen = false,
            .maximized = false,
            .transparent = false,
            .always_on_top = false,
            .always_on_bottom = false,
            .visible_on_all_workspaces = false,
            .content_protected = false,
            .skip_taskbar = false,
            .webview_zoom_hotkeys = false,
            .take_dropped_files = true,
            .link_previews = true,
        },
    .security =
        {
            .app_scheme = "app",
            .app_host = "localhost",
            .app_origin = "app://localhost",
            .file_scheme = "asset",
            .file_scope = "**",
        },
    .bundle =
        {
            .icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                      "icons/icon.icns", "icons/icon.ico"},
        },
};

}  // namespace ov
