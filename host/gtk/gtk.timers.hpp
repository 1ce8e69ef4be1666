#pragma once
// One-shot timers on GLib's main loop, for the portable code that waits (settings stores, live reload).
#include <glib.h>

#include <map>

#include "host/core/facilities.hpp"

namespace ov::gtk {

class GlibTimers final : public Timers {
  public:
    GlibTimers() = default;
    GlibTimers(const GlibTimers&) = delete;
    GlibTimers& operator=(const GlibTimers&) = delete;
    // Removes the timers that have not fired, so none calls into a store that is gone.
    ~GlibTimers() override;

    Id start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel(Id id) override;

  private:
    struct Pending {
        guint source = 0;
        std::function<void()> fire;
    };
    void fired(Id id);

    std::map<Id, Pending> pending_;
    Id next_ = 1;
};

}  // namespace ov::gtk
