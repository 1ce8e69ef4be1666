#include "host/gtk/gtk.link_opener.hpp"

#include <gio/gio.h>

#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {

Status GtkLinkOpener::open_url(const std::string& url) {
    GErrorPtr error;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, out(error))) {
        return Error{ErrorKind::io, error ? error->message : "cannot open address"};
    }
    return {};
}

Status GtkLinkOpener::reveal(const std::string& path) {
    GObjectPtr<GFile> file = adopt(g_file_new_for_path(path.c_str()));
    GCharPtr uri(g_file_get_uri(file.get()));

    // The file manager's own interface selects the file; without one, open its folder.
    GErrorPtr error;
    GObjectPtr<GDBusConnection> bus = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out(error)));
    if (bus) {
        const gchar* uris[] = {uri.get(), nullptr};
        const GVariantPtr result(g_dbus_connection_call_sync(
            bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, out(error)));
        if (result) return {};
    }
    GObjectPtr<GFile> parent = adopt(g_file_get_parent(file.get()));
    if (!parent) return Error{ErrorKind::not_found, "cannot reveal " + path};
    GCharPtr parent_uri(g_file_get_uri(parent.get()));
    return open_url(parent_uri.get());
}

}  // namespace ov::gtk
