/* A stand-in for the desktop's file manager on a test's session bus: it owns
 * org.freedesktop.FileManager1 and appends every URI it is asked to show to the file named
 * on its command line, one line each: the method, a space, the URI. It prints "ready" once
 * it owns the name. */
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>

/* The three methods take the same arguments, so on_call can unpack them all with one format. GDBus
   checks a call's arguments against this description before it runs the handler. */
static const char *const introspection =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "<method name='ShowFolders'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "<method name='ShowItemProperties'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "</interface></node>";

/* Set in main before the loop starts, because on_call opens this path. */
static const char *record_path;

static void on_call(GDBusConnection *connection, const char *sender, const char *object_path,
                    const char *interface_name, const char *method, GVariant *parameters,
                    GDBusMethodInvocation *invocation, gpointer data) {
    (void)connection, (void)sender, (void)object_path, (void)interface_name, (void)data;
    GVariantIter *uris = NULL;
    const char *startup_id = NULL;
    const char *uri = NULL;
    /* "as" allocates an iterator, which is freed below; "&s" only borrows from the parameters, so
       the strings must not be freed. */
    g_variant_get(parameters, "(as&s)", &uris, &startup_id);
    FILE *record = fopen(record_path, "a");
    while (g_variant_iter_next(uris, "&s", &uri)) {
        if (record) fprintf(record, "%s %s\n", method, uri);
    }
    /* Closing writes the buffered lines out before the reply is sent, so a caller that has its
       answer can already read the record. */
    if (record) fclose(record);
    g_variant_iter_free(uris);
    g_dbus_method_invocation_return_value(invocation, NULL);
}

/* No property handlers: the interface declares methods only. */
static const GDBusInterfaceVTable vtable = {on_call, NULL, NULL, {0}};

/* Runs once the bus is connected but before the name is requested, so the object is in place when
   the first call to the name arrives. */
static void on_bus(GDBusConnection *connection, const char *name, gpointer data) {
    (void)name, (void)data;
    GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(introspection, NULL);
    g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1",
                                      info->interfaces[0], &vtable, NULL, NULL, NULL);
    g_dbus_node_info_unref(info);
}

static void on_acquired(GDBusConnection *connection, const char *name, gpointer data) {
    (void)connection, (void)name, (void)data;
    printf("ready\n");
    /* Output to a pipe is buffered, and the main loop keeps the program running, so without the
       flush a waiting reader would not see the line. */
    fflush(stdout);
}

/* GLib calls this when the name is taken or lost later, and also when there is no bus to connect
   to. */
static void on_lost(GDBusConnection *connection, const char *name, gpointer data) {
    (void)connection, (void)name, (void)data;
    fprintf(stderr, "fake file manager: cannot own the name\n");
    exit(1);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s RECORD-FILE\n", argv[0]);
        return 2;
    }
    record_path = argv[1];
    GMainLoop *loop = g_main_loop_new(NULL, FALSE);
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
                   on_bus, on_acquired, on_lost, NULL, NULL);
    g_main_loop_run(loop);
    return 0;
}
