/*
 * Turns the portable menu model into GTK widgets and routes each activation back to the host.
 * build_menu_bar walks the submenus, makes one widget for each entry according to its type, and
 * hangs a single MenuState on the bar. The signal handlers work through a raw pointer to that
 * state, so it has to live as long as the items do. The recent documents submenu starts with a
 * placeholder and is rebuilt whenever an answer to fill_recent_menu arrives, which can be long
 * after the bar was built.
 */
#include "host/gtk/gtk.menu_bar.hpp"

#include <memory>
#include <string>
#include <variant>

#include "host/config/app_config.hpp"
#include "host/gtk/gtk.app_icon.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/menu/menu_model.hpp"
#include "host/navigation/recent_documents.hpp"

namespace ov::gtk {
namespace {

// State shared by every item of one menu bar; released together with the menu bar.
struct MenuState {
    // Must hold a callable: the custom items' handler calls it without testing it.
    std::function<void(const std::string&)> on_custom_item;
    // Asked again at each activation, so an item acts on the view or window of that moment.
    MenuBarTarget target;
    RecentMenu recent;
    GtkWidget* recent_menu = nullptr;  // owned by its item
    // An answer about the recent documents reaches the menu only while the menu bar lives.
    std::shared_ptr<MenuState*> self = std::make_shared<MenuState*>(nullptr);
};

// The pointers refer to string literals, so the struct can be copied freely and nothing is
// released.
struct EditingItem {
    const char* label;
    guint key;
    GdkModifierType modifiers;
    const char* command;  // a WEBKIT_EDITING_COMMAND_* name
};

// The underscored letters differ within this group (Z, n, V, K, l, b), so each mnemonic picks one
// item. Values without an editing command get null fields; standard_item deals with About and Quit
// before it asks here.
EditingItem editing_item(StandardItem item) {
    const auto ctrl = GDK_CONTROL_MASK;
    switch (item) {
        case StandardItem::undo:
            return {"_Zpět", GDK_KEY_z, ctrl, WEBKIT_EDITING_COMMAND_UNDO};
        case StandardItem::redo:
            // Same key as Undo, told apart by the Shift bit. The cast is needed because or-ing two
            // flags gives an int in C++.
            return {"Z_novu", GDK_KEY_z, GdkModifierType(ctrl | GDK_SHIFT_MASK),
                    WEBKIT_EDITING_COMMAND_REDO};
        case StandardItem::cut:
            return {"_Vyjmout", GDK_KEY_x, ctrl, WEBKIT_EDITING_COMMAND_CUT};
        case StandardItem::copy:
            return {"_Kopírovat", GDK_KEY_c, ctrl, WEBKIT_EDITING_COMMAND_COPY};
        case StandardItem::paste:
            return {"V_ložit", GDK_KEY_v, ctrl, WEBKIT_EDITING_COMMAND_PASTE};
        case StandardItem::select_all:
            return {"Vy_brat vše", GDK_KEY_a, ctrl, WEBKIT_EDITING_COMMAND_SELECT_ALL};
        default:
            return {nullptr, 0, GdkModifierType(0), nullptr};
    }
}

void show_about(MenuState* state) {
    const AppIdentity& identity = app_config.identity;
    // The temporary strings live until the whole call has ended, so their c_str() pointers stay
    // valid while GTK reads them. The closing nullptr ends the property list.
    gtk_show_about_dialog(state->target.window(), "program-name",
                          std::string(identity.product_name).c_str(), "version",
                          std::string(identity.version).c_str(), "comments",
                          std::string(identity.description).c_str(), "logo", app_icon(),
                          "license-type", GTK_LICENSE_MIT_X11, "copyright",
                          ("© " + std::string(identity.author)).c_str(), nullptr);
}

// Quit closes the window like its close button, so the application ends the normal way.
void quit(MenuState* state) {
    if (GtkWindow* window = state->target.window()) gtk_window_close(window);
}

GtkWidget* standard_item(StandardItem item, MenuState* state, GtkAccelGroup* accelerators) {
    if (item == StandardItem::about || item == StandardItem::quit) {
        const bool about = item == StandardItem::about;
        GtkWidget* widget = gtk_menu_item_new_with_mnemonic(about ? "_O aplikaci" : "_Ukončit");
        // The swapped connection passes the state as the first argument, which lets show_about and
        // quit take just a MenuState*.
        g_signal_connect_swapped(widget, "activate",
                                 about ? G_CALLBACK(show_about) : G_CALLBACK(quit), state);
        if (!about) {
            gtk_widget_add_accelerator(widget, "activate", accelerators, GDK_KEY_q,
                                       GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
        }
        return widget;
    }
    const EditingItem editing = editing_item(item);
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(editing.label);
    // The command is a literal, so it is stored without a copy or a release function; the cast
    // only fits it to GLib's untyped pointer.
    g_object_set_data(G_OBJECT(widget), "ov-editing-command", const_cast<char*>(editing.command));
    g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* self, MenuState* menu) {
                         WebKitWebView* view = menu->target.view();
                         const auto* command = static_cast<const char*>(
                             g_object_get_data(G_OBJECT(self), "ov-editing-command"));
                         if (view && command)
                             webkit_web_view_execute_editing_command(view, command);
                     }),
                     state);
    // The shortcut emits the same "activate" signal as a click, so both end in the handler above.
    gtk_widget_add_accelerator(widget, "activate", accelerators, editing.key, editing.modifiers,
                               GTK_ACCEL_VISIBLE);
    return widget;
}

// A viewer item: its label only (the hint in it is text, not an accelerator).
GtkWidget* custom_item(const CustomItem& item, MenuState* state) {
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(std::string(item.label).c_str());
    // The page's key, drawn as GTK draws accelerators ("Ctrl+O") but not bound: the page
    // handles its keys itself.
    guint key = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    // An empty or unreadable shortcut leaves key at 0, and the item then keeps its plain label.
    // For example "<Control>o" gives the o key with GDK_CONTROL_MASK.
    gtk_accelerator_parse(std::string(item.shortcut).c_str(), &key, &modifiers);
    if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget)); key != 0 && GTK_IS_ACCEL_LABEL(label)) {
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, modifiers);
    }
    // Copied because the model is a local of build_menu_bar and is gone before the user can choose
    // an item. Copying by length needs no terminating null in the id; g_free runs when the item
    // goes.
    g_object_set_data_full(G_OBJECT(widget), "ov-menu-id",
                           g_strndup(item.id.data(), item.id.size()), g_free);
    g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* self, MenuState* menu) {
                         const auto* id = static_cast<const char*>(
                             g_object_get_data(G_OBJECT(self), "ov-menu-id"));
                         menu->on_custom_item(id);
                     }),
                     state);
    return widget;
}

// Each document's item shows its file name (with its folder where names repeat), its path
// as the tooltip.
void show_recent_documents(MenuState* state, const std::vector<std::string>& paths) {
    if (!state->recent_menu) return;
    GtkContainer* menu = GTK_CONTAINER(state->recent_menu);
    // This list is GTK's copy, so destroying the children while walking it does not disturb the
    // loop.
    GListPtr children(gtk_container_get_children(menu));
    for (GList* child = children.get(); child; child = child->next) {
        gtk_widget_destroy(GTK_WIDGET(child->data));
    }
    if (paths.empty()) {
        GtkWidget* none = gtk_menu_item_new_with_label("Žádné nedávné dokumenty");
        gtk_widget_set_sensitive(none, FALSE);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), none);
    }
    // Runs parallel to paths: labels[i] belongs to paths[i].
    const std::vector<std::string> labels = recent_labels(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // A plain label, not a mnemonic one, so the underscore in a name such as "my_notes.md"
        // stays visible.
        GtkWidget* item = gtk_menu_item_new_with_label(labels[i].c_str());
        gtk_widget_set_tooltip_text(item, path.c_str());
        g_object_set_data_full(G_OBJECT(item), "ov-recent-path", g_strdup(path.c_str()), g_free);
        g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* self, MenuState* menu_state) {
                             const auto* chosen = static_cast<const char*>(
                                 g_object_get_data(G_OBJECT(self), "ov-recent-path"));
                             // The path is passed as a fresh std::string, so it stays valid even
                             // if opening the document rebuilds this list and destroys the item.
                             if (chosen && menu_state->recent.open) menu_state->recent.open(chosen);
                         }),
                         state);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    // New GTK widgets start hidden, and these may be added long after the bar was shown.
    gtk_widget_show_all(state->recent_menu);
}

// The list is asked for and shown when the answer comes: which entries still exist is looked
// up off the main thread, so that a hung mount cannot stop the window. Until then the
// submenu shows what it showed before.
void fill_recent_menu(MenuState* state) {
    if (!state->recent_menu || !state->recent.documents) return;
    // The callback holds only a weak pointer to the self cell. MenuState owns that cell, so once
    // the state is deleted lock() gives null and a late answer is dropped. The lock does not keep
    // the state itself alive, so the answer has to run on the main thread, where the widgets live.
    state->recent.documents([menu = std::weak_ptr<MenuState*>(state->self)](std::vector<std::string> paths) {
        if (const std::shared_ptr<MenuState*> alive = menu.lock()) show_recent_documents(*alive, paths);
    });
}

GtkWidget* recent_item(const RecentDocumentsMenu& entry, MenuState* state) {
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(std::string(entry.title).c_str());
    // There is one such pointer per bar, so just one recent documents entry in the model can be
    // kept up to date.
    state->recent_menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), state->recent_menu);
    // The placeholder goes in first, so the submenu is not empty while the answer is awaited; an
    // answer that came at once would still replace it.
    show_recent_documents(state, {});
    fill_recent_menu(state);
    return widget;
}

}  // namespace

MenuBarResult build_menu_bar(std::function<void(const std::string&)> on_custom_item,
                             MenuBarTarget target, RecentMenu recent, GtkAccelGroup* accelerators) {
    const std::vector<Submenu> model = build_menu_model();
    // Tested before anything is created, so this return has nothing to release.
    if (model.empty()) return {nullptr, "the menu has no submenus"};

    GtkWidget* bar = gtk_menu_bar_new();
    auto owned_state =
        std::make_unique<MenuState>(MenuState{std::move(on_custom_item), std::move(target),
                                              std::move(recent)});
    // Taken from the heap object, since the temporary MenuState has been moved there. The self
    // cell must hold this address before recent_item sends its first request.
    MenuState* state = owned_state.get();
    *state->self = state;
    // The bar owns the state from here on and deletes it when the bar is finalized. The key is
    // just for that ownership; the handlers get the pointer directly.
    g_object_set_data_full(G_OBJECT(bar), "ov-menu-state", owned_state.release(),
                           delete_owned<MenuState>);

    for (const Submenu& submenu : model) {
        GtkWidget* title = gtk_menu_item_new_with_mnemonic(std::string(submenu.title).c_str());
        GtkWidget* menu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(menu), accelerators);
        for (const MenuEntry& entry : submenu.entries) {
            GtkWidget* widget = std::visit(
                [&](const auto& value) -> GtkWidget* {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, CustomItem>) return custom_item(value, state);
                    if constexpr (std::is_same_v<T, StandardItem>) {
                        return standard_item(value, state, accelerators);
                    }
                    if constexpr (std::is_same_v<T, RecentDocumentsMenu>) {
                        // Read anew whenever the menu that holds it opens.
                        g_signal_connect_swapped(title, "select", G_CALLBACK(fill_recent_menu),
                                                 state);
                        return recent_item(value, state);
                    }
                    // Whatever type is left becomes a separator, so a new entry type would compile
                    // and show as a line until it gets a branch above.
                    return gtk_separator_menu_item_new();
                },
                entry);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
    }
    return {bar, {}};
}

}  // namespace ov::gtk
