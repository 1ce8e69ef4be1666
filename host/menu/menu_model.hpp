#pragma once
// The native menu bar as data: submenus with custom items, the platform's standard items,
// separators and the recent documents. The shell renders it once at start-up; choosing a custom item sends its
// identifier to the page as "menu-action". A custom item's shortcut is shown the platform's
// way beside its label but not bound: the page handles the keys itself.
#include <string_view>
#include <variant>
#include <vector>

#include "host/events/event_hub.hpp"

namespace ov {

// A platform item that does its standard job and sends no menu event.
enum class StandardItem { about, quit, undo, redo, cut, copy, paste, select_all };

struct Separator {};

struct CustomItem {
    std::string_view id;        // "reload", "zoom-in", ...; the payload of "menu-action"
    std::string_view label;     // with "_" before the letter that chooses it from the keyboard
    std::string_view shortcut;  // the page's key for it, in GTK's accelerator syntax ("<Primary>o")
};

// A submenu of the recently shown documents; the shell fills it from the desktop's list
// each time the menu opens. Choosing one shows it, as if it were handed over.
struct RecentDocumentsMenu {
    std::string_view title;
};

using MenuEntry = std::variant<CustomItem, StandardItem, Separator, RecentDocumentsMenu>;

struct Submenu {
    std::string_view title;  // with "_" before the letter that opens it with Alt
    std::vector<MenuEntry> entries;
};

// The menu bar, submenus left to right, entries top to bottom.
std::vector<Submenu> build_menu_model();

// The menu-event handler: forwards the chosen item's identifier to the page.
void forward_menu_event(EventHub& events, std::string_view id);

}  // namespace ov
