/* The harness's floor (a bare WebKitGTK window loading one local HTML file) with the
 * viewer's start-up milestones: with OV_TRACE_STARTUP naming a file, it appends
 * "ov-trace <pid> <ms since the process started> <what> [detail]" at main, GTK started,
 * view created, window shown, each load event and the view's first twelve frames, so that
 * bench/trace_phases.py sets its phases beside the viewer's.
 *
 *   gcc -O2 -o floor-trace bench/floor_trace.c $(pkg-config --cflags --libs webkit2gtk-4.1)
 *   WEBKIT_DISABLE_COMPOSITING_MODE=1 OV_TRACE_STARTUP=/tmp/floor.txt ./floor-trace small.html
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

static FILE *trace;
static double started_ms = -1;

/* When the process started, in ms of the monotonic clock (field 22 of /proc/self/stat). */
static double process_start_ms(void) {
  char line[4096];
  FILE *stat = fopen("/proc/self/stat", "r");
  double start = 0;
  if (stat && fgets(line, sizeof line, stat)) {
    char *field = strrchr(line, ')');
    for (int i = 3; field && i <= 22; i++) field = strchr(field + 1, ' ');
    if (field) start = strtoull(field + 1, NULL, 10) * 1000.0 / sysconf(_SC_CLK_TCK);
  }
  if (stat) fclose(stat);
  return start;
}

static void milestone(const char *what, const char *detail) {
  if (!trace) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (started_ms < 0) started_ms = process_start_ms();
  fprintf(trace, "ov-trace %d %.1f %s %s\n", (int)getpid(),
          now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - started_ms, what, detail ? detail : "");
  fflush(trace);
}

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer data) {
  static const char *names[] = {"load-started", "load-redirected", "load-committed", "load-finished"};
  (void)view, (void)data;
  milestone(names[event], NULL);
}

static gboolean on_draw(GtkWidget *widget, cairo_t *cairo, gpointer data) {
  static int draws = 0;
  char number[16];
  (void)widget, (void)cairo, (void)data;
  if (++draws <= 12) {
    snprintf(number, sizeof number, "%d", draws);
    milestone("view-draw", number);
  }
  return FALSE;
}

int main(int argc, char **argv) {
  const char *path = getenv("OV_TRACE_STARTUP");
  if (path) trace = fopen(path, "a");
  milestone("main", NULL);
  gtk_init(&argc, &argv);
  milestone("gtk-init", NULL);
  if (argc < 2) return 2;
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 760);
  GtkWidget *view = webkit_web_view_new();
  milestone("view-created", NULL);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  char *uri = g_filename_to_uri(argv[1], NULL, NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  milestone("window-shown", NULL);
  gtk_main();
  return 0;
}
