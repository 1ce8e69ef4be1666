/*
 * Runs one-shot callbacks as GLib timeout sources. GLib is given only the owner and the id, while
 * the callback waits in pending_; firing, cancelling and destruction all work through that map, so
 * an id no longer in it does nothing.
 */
#include "host/gtk/gtk.timers.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace ov::gtk {
namespace {

// Belongs to its source: GLib deletes it through the destroy notify, whether the timer fired or
// was removed.
struct Firing {
    GlibTimers* timers;
    Timers::Id id;
};

}  // namespace

GlibTimers::~GlibTimers() {
    for (const auto& [id, pending] : pending_) g_source_remove(pending.source);
}

Timers::Id GlibTimers::start(std::chrono::milliseconds delay, std::function<void()> fire) {
    const Id id = next_++;
    // A negative delay becomes 0; cast directly, -5 would wrap to a wait of about 49 days.
    const auto interval = static_cast<guint>(std::max<std::chrono::milliseconds::rep>(0, delay.count()));
    auto firing = std::make_unique<Firing>(Firing{this, id});
    const guint source = g_timeout_add_full(
        G_PRIORITY_DEFAULT, interval,
        +[](gpointer data) -> gboolean {
            const auto* due = static_cast<Firing*>(data);
            due->timers->fired(due->id);
            return G_SOURCE_REMOVE;
        },
        firing.release(), +[](gpointer data) { delete static_cast<Firing*>(data); });
    pending_.emplace(id, Pending{source, std::move(fire)});
    return id;
}

void GlibTimers::cancel(Id id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    g_source_remove(found->second.source);
    pending_.erase(found);
}

void GlibTimers::fired(Id id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // Forgotten before the call: the source ends with this dispatch, and the callback may
    // start the next timer.
    std::function<void()> fire = std::move(found->second.fire);
    pending_.erase(found);
    fire();
}

}  // namespace ov::gtk
