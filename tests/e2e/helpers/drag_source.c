/* Another application that files are dragged from, as from a file manager: a window named
 * "ov-drag-source" filled by one button; a drag that starts on it carries the URIs given on
 * the command line as text/uri-list, or the text of --text as text/plain. */
#include <gtk/gtk.h>
#include <string.h>

static char **uris;
static const char *text;

static void on_get(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info,
                   guint time, gpointer user_data) {
    (void)widget, (void)context, (void)time, (void)user_data;
    if (info == 0) gtk_selection_data_set_uris(data, uris);
    else gtk_selection_data_set_text(data, text, -1);
}

int main(int argc, char **argv) {
    gtk_init(&argc, &argv);
    const gboolean plain = argc == 3 && strcmp(argv[1], "--text") == 0;
    if (plain) text = argv[2];
    uris = argv + 1;
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "ov-drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    gtk_window_move(GTK_WINDOW(window), 1000, 0);
    GtkWidget *button = gtk_button_new_with_label("drag");
    gtk_container_add(GTK_CONTAINER(window), button);
    GtkTargetEntry list[] = {{(char *)"text/uri-list", 0, 0}};
    GtkTargetEntry words[] = {{(char *)"text/plain", 0, 1}};
    gtk_drag_source_set(button, GDK_BUTTON1_MASK, plain ? words : list, 1, GDK_ACTION_COPY);
    g_signal_connect(button, "drag-data-get", G_CALLBACK(on_get), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
