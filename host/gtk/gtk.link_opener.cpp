#include "host/gtk/gtk.link_opener.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {
namespace {

// Opens the folder of the file named by `uri`: the fallback where no file manager selects it.
Status open_folder_of(const std::string& uri) {
    GObjectPtr<GFile> file = adopt(g_file_new_for_uri(uri.c_str()));
    GObjectPtr<GFile> parent = adopt(g_file_get_parent(file.get()));
    if (!parent) return Error{ErrorKind::not_found, "cannot show the folder of " + uri};
    GCharPtr parent_uri(g_file_get_uri(parent.get()));
    GErrorPtr error;
    if (!g_app_info_launch_default_for_uri(parent_uri.get(), nullptr, out(error))) {
        return Error{ErrorKind::io, std::string("cannot show the folder ") + parent_uri.get() + ": " +
                                        (error ? error->message : "no handler")};
    }
    return {};
}

}  // namespace

Status GtkLinkOpener::open_url(const std::string& url) {
    GErrorPtr error;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, out(error))) {
        return Error{ErrorKind::io, error ? error->message : "cannot open address"};
    }
    return {};
}

void GtkLinkOpener::reveal(const std::string& path, std::function<void(Status)> done) {
    GObjectPtr<GFile> file = adopt(g_file_new_for_path(path.c_str()));
    GCharPtr uri(g_file_get_uri(file.get()));
    if (GObjectPtr<GFile> parent = adopt(g_file_get_parent(file.get())); !parent) {
        done(Error{ErrorKind::not_found, "cannot reveal " + path});
        return;
    }

    // The file manager's own interface selects the file; without one, open its folder. The
    // call is not waited for: the bus may first have to start the file manager, which takes
    // seconds the window would not answer in. `done` hears the outcome when it is known.
    GErrorPtr error;
    GObjectPtr<GDBusConnection> bus = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out(error)));
    if (!bus) {
        done(open_folder_of(uri.get()));
        return;
    }
    struct Pending {
        std::string uri;
        std::function<void(Status)> done;
    };
    const gchar* uris[] = {uri.get(), nullptr};
    g_dbus_connection_call(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 25000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            GErrorPtr failed;
            const GVariantPtr answer(
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, out(failed)));
            pending->done(answer ? Status() : open_folder_of(pending->uri));
        },
        new Pending{uri.get(), std::move(done)});
}

}  // namespace ov::gtk
