#pragma once
// Renders the portable menu model as a GTK menu bar.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace ov::gtk {

// What the standard items act on.
struct MenuBarTarget {
    std::function<WebKitWebView*()> view;  // editing items (Undo ... Select All)
    std::function<GtkWindow*()> window;    // About and Quit
};

// What the recent documents submenu lists (read each time the menu opens) and what
// choosing one does.
struct RecentMenu {
    // Asks for the newest documents; the answer comes later, on the main thread (or never,
    // while an earlier question is still looking at the disk).
    std::function<void(std::function<void(std::vector<std::string>)> answer)> documents;
    std::function<void(const std::string& path)> open;
};

struct MenuBarResult {
    GtkWidget* widget = nullptr;  // floating; the window takes it. Null on failure.
    std::string error;
};

// Builds the menu bar; `on_custom_item` gets the identifier of every chosen custom item.
// The editing items' shortcuts are added to `accelerators`.
MenuBarResult build_menu_bar(std::function<void(const std::string&)> on_custom_item,
                             MenuBarTarget target, RecentMenu recent, GtkAccelGroup* accelerators);

}  // namespace ov::gtk
