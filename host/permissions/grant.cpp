#include "host/permissions/grant.hpp"

namespace ov {
namespace {

using Name = std::string_view;

constexpr Name kEventGranted[] = {"listen", "unlisten", "emit", "emit_to"};

// Read-only queries, and exactly three changes: title, theme, close.
constexpr Name kWindowGranted[] = {"get_all_windows",
                                   "scale_factor",
                                   "inner_position",
                                   "outer_position",
                                   "inner_size",
                                   "outer_size",
                                   "is_fullscreen",
                                   "is_minimized",
                                   "is_maximized",
                                   "is_focused",
                                   "is_decorated",
                                   "is_resizable",
                                   "is_maximizable",
                                   "is_minimizable",
                                   "is_closable",
                                   "is_visible",
                                   "is_enabled",
                                   "is_always_on_top",
                                   "title",
                                   "theme",
                                   "current_monitor",
                                   "primary_monitor",
                                   "available_monitors",
                                   "monitor_from_point",
                                   "cursor_position",
                                   "set_title",
                                   "set_theme",
                                   "close"};
constexpr Name kWindowNotGranted[] = {"create",
                                      "center",
                                      "request_user_attention",
                                      "set_resizable",
                                      "set_maximizable",
                                      "set_minimizable",
                                      "set_closable",
                                      "maximize",
                                      "unmaximize",
                                      "toggle_maximize",
                                      "internal_toggle_maximize",
                                      "minimize",
                                      "unminimize",
                                      "show",
                                      "hide",
                                      "destroy",
                                      "set_decorations",
                                      "set_shadow",
                                      "set_effects",
                                      "set_always_on_top",
                                      "set_always_on_bottom",
                                      "set_content_protected",
                                      "set_size",
                                      "set_min_size",
                                      "set_max_size",
                                      "set_size_constraints",
                                      "set_position",
                                      "set_fullscreen",
                                      "set_focus",
                                      "set_enabled",
                                      "set_icon",
                                      "set_skip_taskbar",
                                      "set_cursor_grab",
                                      "set_cursor_visible",
                                      "set_cursor_icon",
                                      "set_cursor_position",
                                      "set_ignore_cursor_events",
                                      "start_dragging",
                                      "start_resize_dragging",
                                      "set_progress_bar",
                                      "set_badge_count",
                                      "set_overlay_icon",
                                      "set_title_bar_style",
                                      "set_visible_on_all_workspaces",
                                      "set_background_color"};

constexpr Name kWebviewGranted[] = {"get_all_webviews", "webview_position", "webview_size"};
constexpr Name kWebviewNotGranted[] = {"create_webview",
                                       "create_webview_window",
                                       "set_webview_size",
                                       "set_webview_position",
                                       "set_webview_focus",
                                       "set_webview_zoom",
                                       "webview_close",
                                       "webview_show",
                                       "webview_hide",
                                       "reparent",
                                       "print",
                                       "clear_all_browsing_data",
                                       "set_webview_background_color",
                                       "internal_toggle_devtools"};

constexpr Name kAppGranted[] = {"name",
                                "version",
                                "identifier",
                                "bundle_type",
                                "supports_multiple_windows",
                                "shell_version",
                                "register_listener",
                                "remove_listener"};
constexpr Name kAppNotGranted[] = {"app_show",
                                   "app_hide",
                                   "set_app_theme",
                                   "set_dock_visibility",
                                   "fetch_data_store_identifiers",
                                   "remove_data_store"};

constexpr Name kPathGranted[] = {"resolve_directory", "resolve", "normalize", "join",
                                 "dirname",           "extname", "basename",  "is_absolute"};

constexpr Name kImageGranted[] = {"new", "from_bytes", "from_path", "rgba", "size"};

constexpr Name kMenuGranted[] = {"new",
                                 "append",
                                 "prepend",
                                 "insert",
                                 "remove",
                                 "remove_at",
                                 "items",
                                 "get",
                                 "popup",
                                 "create_default",
                                 "set_as_app_menu",
                                 "set_as_window_menu",
                                 "text",
                                 "set_text",
                                 "is_enabled",
                                 "set_enabled",
                                 "set_accelerator",
                                 "set_as_windows_menu_for_nsapp",
                                 "set_as_help_menu_for_nsapp",
                                 "is_checked",
                                 "set_checked",
                                 "set_icon"};

constexpr Name kTrayGranted[] = {"new",
                                 "get_by_id",
                                 "remove_by_id",
                                 "set_icon",
                                 "set_menu",
                                 "set_tooltip",
                                 "set_title",
                                 "set_visible",
                                 "set_temp_dir_path",
                                 "set_icon_as_template",
                                 "set_show_menu_on_left_click"};

constexpr Name kResourcesGranted[] = {"close"};

constexpr Name kDialogGranted[] = {"message", "save", "open"};
constexpr Name kDialogNotGranted[] = {"ask", "confirm"};

constexpr Name kOpenerGranted[] = {"open_url", "reveal_item_in_dir"};
constexpr Name kOpenerNotGranted[] = {"open_path"};

constexpr Name kStoreGranted[] = {"load",    "get_store", "get",    "set",  "has",
                                  "delete",  "clear",     "reset",  "keys", "values",
                                  "entries", "length",    "reload", "save"};

// The window state facility works inside the host only.
constexpr Name kWindowStateNotGranted[] = {"save_window_state", "restore_state", "filename"};

constexpr FamilyGrant kGrants[] = {
    {"event", kEventGranted, {}},
    {"window", kWindowGranted, kWindowNotGranted},
    {"webview", kWebviewGranted, kWebviewNotGranted},
    {"app", kAppGranted, kAppNotGranted},
    {"path", kPathGranted, {}},
    {"image", kImageGranted, {}},
    {"menu", kMenuGranted, {}},
    {"tray", kTrayGranted, {}},
    {"resources", kResourcesGranted, {}},
    {"dialog", kDialogGranted, kDialogNotGranted},
    {"opener", kOpenerGranted, kOpenerNotGranted},
    {"store", kStoreGranted, {}},
    {"window_state", {}, kWindowStateNotGranted},
};

constexpr Name kOpenUrlPrefixes[] = {"mailto:", "tel:", "http://", "https://"};

}  // namespace

std::span<const FamilyGrant> facility_grants() {
    return kGrants;
}

std::span<const std::string_view> open_url_prefixes() {
    return kOpenUrlPrefixes;
}

}  // namespace ov
