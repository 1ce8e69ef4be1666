/*
 * Moves a task to the heap, has GLib run it once on the default main context and frees it in the
 * destroy notify.
 */
#include "host/gtk/gtk.main_thread.hpp"

#include <glib.h>

#include <memory>

namespace ov::gtk {

void post_to_main_thread(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    // On the thread that owns the context, the task runs inside this call.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        owned.release(), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace ov::gtk
