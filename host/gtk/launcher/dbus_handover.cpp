#include "host/gtk/launcher/dbus_handover.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "host/cli/instance_lock.hpp"
#include "host/config/app_config.hpp"

namespace ov::launcher {
namespace {

template <auto Release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* handle) const { Release(handle); }
};
template <typename T, auto Release>
using Owned = std::unique_ptr<T, ReleaseWith<Release>>;

using ObjectPtr = Owned<GObject, g_object_unref>;
using VariantPtr = Owned<GVariant, g_variant_unref>;
using ErrorPtr = Owned<GError, g_error_free>;
using CharPtr = Owned<char, g_free>;

// GApplication's object path for an application id: "/" + the id with "." → "/", "-" → "_".
std::string object_path_of(std::string_view id) {
    std::string path = "/";
    for (const char c : id) path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

VariantPtr call(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                const char* method, GVariant* parameters) {
    GError* raw_error = nullptr;
    VariantPtr answer(g_dbus_connection_call_sync(bus, name, path, interface, method, parameters,
                                                  nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                                                  nullptr, &raw_error));
    ErrorPtr error(raw_error);
    return answer;
}

bool viewer_is_running(GDBusConnection* bus, const char* id) {
    VariantPtr answer = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", id));
    gboolean has_owner = FALSE;
    if (answer) g_variant_get(answer.get(), "(b)", &has_owner);
    return has_owner;
}

// What GTK adds for a remote launch: the startup notification the desktop gave this launch,
// so the running window may take the focus.
GVariant* platform_data() {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    if (const char* id = g_getenv("DESKTOP_STARTUP_ID"); id && *id) {
        g_variant_builder_add(&builder, "{sv}", "desktop-startup-id", g_variant_new_string(id));
    }
    if (const char* token = g_getenv("XDG_ACTIVATION_TOKEN"); token && *token) {
        g_variant_builder_add(&builder, "{sv}", "activation-token", g_variant_new_string(token));
    }
    return g_variant_builder_end(&builder);
}

}  // namespace

bool hand_over_to_running_viewer(const std::vector<std::string>& files) {
    // Only a session the environment names: looking for one otherwise may start a bus of its
    // own, which the window program decides on as it always has.
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return false;
    const std::string id(app_config.identity.identifier);
    const char* runtime_dir = g_getenv("XDG_RUNTIME_DIR");
    const auto lock_path = instance_lock_path(runtime_dir ? runtime_dir : "", address, id);
    // The lock is free: no viewer runs, and the bus need not be asked.
    if (lock_path && !viewer_may_be_running(*lock_path)) return false;
    GError* raw_error = nullptr;
    Owned<GDBusConnection, g_object_unref> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
    ErrorPtr error(raw_error);
    if (!bus) return false;

    if (!viewer_is_running(bus.get(), id.c_str())) return false;

    // GApplication's own interface for remote launches, the one its command line uses; the
    // freedesktop one is exported only for applications the bus can start.
    const std::string path = object_path_of(id);
    VariantPtr answer;
    if (files.empty()) {
        answer = call(bus.get(), id.c_str(), path.c_str(), "org.gtk.Application", "Activate",
                      g_variant_new("(@a{sv})", platform_data()));
    } else {
        // The files as GApplication's own command line makes them: relative to this launch's
        // folder, as URIs.
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
        for (const std::string& file : files) {
            Owned<GFile, g_object_unref> location(g_file_new_for_commandline_arg(file.c_str()));
            CharPtr uri(g_file_get_uri(location.get()));
            g_variant_builder_add(&uris, "s", uri.get());
        }
        answer = call(bus.get(), id.c_str(), path.c_str(), "org.gtk.Application", "Open",
                      g_variant_new("(ass@a{sv})", &uris, "", platform_data()));
    }
    return answer != nullptr;
}

}  // namespace ov::launcher
