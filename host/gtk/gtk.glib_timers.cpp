#include "host/gtk/gtk.glib_timers.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace ov::gtk {

// What a GLib source carries; GLib owns it from the start and frees it when the source goes.
struct GlibTimers::Pending {
    GlibTimers* owner;
    Id id;
    std::function<void()> fire;
};

GlibTimers::~GlibTimers() {
    for (const auto& [id, source] : sources_) g_source_remove(source);
}

Timers::Id GlibTimers::start(std::chrono::milliseconds delay, std::function<void()> fire) {
    const Id id = ++last_;
    auto pending = std::make_unique<Pending>(Pending{this, id, std::move(fire)});
    const guint source = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max<long long>(0, delay.count())),
        +[](gpointer data) -> gboolean {
            auto* timer = static_cast<Pending*>(data);
            timer->owner->sources_.erase(timer->id);
            // The handler may start or cancel timers, this one included.
            std::function<void()> due = std::move(timer->fire);
            due();
            return G_SOURCE_REMOVE;
        },
        pending.release(), +[](gpointer data) { std::unique_ptr<Pending>(static_cast<Pending*>(data)); });
    sources_.emplace(id, source);
    return id;
}

void GlibTimers::cancel(Id id) {
    const auto found = sources_.find(id);
    if (found == sources_.end()) return;
    g_source_remove(found->second);
    sources_.erase(found);
}

}  // namespace ov::gtk
