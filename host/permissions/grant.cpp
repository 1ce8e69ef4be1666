/*
 * Sorts operation names into commands, granted facility operations, refused ones and unknown ones.
 * Constant tables hold the names by family, and kGrants ties each family to its granted and not
 * granted lists. classify_operation() tries the commands first, then splits the name at its dot
 * and searches the one family that matches; facility_grants() hands out the same table. Everything
 * is built at compile time and never changes, so views into the tables stay valid for as long as
 * the program runs.
 */
#include "host/permissions/grant.hpp"

#include <algorithm>
#include <array>

#include "host/core/window_operations.hpp"

namespace ov {
namespace {

using Name = std::string_view;

// Puts two lists end to end in one array, as a family has room for a single granted list. The
// result is constexpr, so the table can refer to it. With lists of 2 and 3 names the second copy
// starts at index 2 and the array holds 5.
template <std::size_t A, std::size_t B>
constexpr std::array<Name, A + B> joined(const std::array<Name, A>& a,
                                         const std::array<Name, B>& b) {
    std::array<Name, A + B> all{};
    std::copy(a.begin(), a.end(), all.begin());
    std::copy(b.begin(), b.end(), all.begin() + A);
    return all;
}

constexpr Name kEventGranted[] = {"listen", "unlisten", "emit", "emit_to"};

// Read-only queries, and exactly three changes: title, theme, close.
constexpr auto kWindowGranted = joined(kWindowQueries, kWindowChanges);
// Named apart from the granted lists so that these operations are recognised and refused, not
// reported as missing.
constexpr auto kWindowNotGranted = kWindowRefused;

constexpr Name kWebviewGranted[] = {"get_all_webviews", "webview_position", "webview_size"};
// A name listed here gets the answer that it is not granted, while one in neither list counts as
// unknown. Moving a name to the granted list is what opens it to the page.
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

// A name has meaning within its family alone: "new" is listed for images, menus and trays, and
// each listing is separate.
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

// The grant is not the last word for "open_url": check_permission() also looks at the address it
// is given.
constexpr Name kOpenerGranted[] = {"open_url", "reveal_item_in_dir"};
constexpr Name kOpenerNotGranted[] = {"open_path"};

constexpr Name kStoreGranted[] = {"load",    "get_store", "get",    "set",  "has",
                                  "delete",  "clear",     "reset",  "keys", "values",
                                  "entries", "length",    "reload", "save"};

// The window state facility works inside the host only.
constexpr Name kWindowStateNotGranted[] = {"save_window_state", "restore_state", "filename"};

// Each row is the family, its granted names and its refused names. An empty refused list means
// that any name not granted there is unknown. Family names must not repeat, because the search
// stops at the first row that matches.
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

}  // namespace

std::span<const FamilyGrant> facility_grants() {
    return kGrants;
}

// "dialog.ask" splits at index 6 into "dialog" and "ask"; "ask" is missing from the granted names,
// is found among the refused ones and comes back as not granted. A name found nowhere gives a
// default Operation.
Operation classify_operation(std::string_view operation) {
    // Builds the test for one exact name; case counts, and a part of a name does not match.
    const auto is = [](std::string_view wanted) {
        return [wanted](Name n) { return n == wanted; };
    };
    // The names it answers are the tables' own, never views of `operation`.
    const auto command = std::find_if(kCommandNames.begin(), kCommandNames.end(), is(operation));
    // A command is matched by its whole name before any split, and it carries no family.
    if (command != kCommandNames.end()) return Operation{true, {}, *command, Grant::granted};
    const auto dot = operation.find('.');
    if (dot == std::string_view::npos) return Operation{};
    const std::string_view family = operation.substr(0, dot);
    // The first dot alone separates: "store.get.x" looks for "get.x" in "store" and finds nothing.
    const std::string_view name = operation.substr(dot + 1);
    for (const FamilyGrant& grant : kGrants) {
        if (grant.family != family) continue;
        // The granted names are searched first, so a name put in both lists by mistake would be
        // granted. Keep the two lists disjoint.
        for (const auto& [names, verdict] : {std::pair{grant.granted, Grant::granted},
                                             std::pair{grant.not_granted, Grant::not_granted}}) {
            const auto found = std::find_if(names.begin(), names.end(), is(name));
            if (found != names.end()) return Operation{false, grant.family, *found, verdict};
        }
        // The family was found but not the name; no later row can match.
        break;
    }
    return Operation{};
}

}  // namespace ov
