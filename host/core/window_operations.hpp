#pragma once
// The names of the window operations the page may call ("window.<name>"): the one list the
// grant, the bridge's window dispatch and (through a contract test) the bridge script use.
#include <algorithm>
#include <array>
#include <string_view>

namespace ov {

// Read-only queries. get_all_windows is answered by the host; the shell answers the rest.
inline constexpr std::array<std::string_view, 25> kWindowQueries = {
    "get_all_windows",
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
};

// The only three changes the page may make to its window.
inline constexpr std::array<std::string_view, 3> kWindowChanges = {
    "set_title",
    "set_theme",
    "close",
};

// Operations of the window family that the page is not granted.
inline constexpr std::array<std::string_view, 45> kWindowRefused = {
    "create",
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
    "set_background_color",
};

constexpr bool is_window_query(std::string_view name) {
    return std::find(kWindowQueries.begin(), kWindowQueries.end(), name) != kWindowQueries.end();
}

}  // namespace ov
