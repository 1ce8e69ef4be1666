#pragma once
// One-shot timers on GLib's main loop, for the portable code that waits (persistence/timers.hpp).
#include <glib.h>

#include <map>

#include "persistence/timers.hpp"

namespace ov::gtk {

class GlibTimers final : public Timers {
  public:
    GlibTimers() = default;
    ~GlibTimers() override;
    GlibTimers(const GlibTimers&) = delete;
    GlibTimers& operator=(const GlibTimers&) = delete;

    Id start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel(Id id) override;

  private:
    struct Pending;

    Id last_ = 0;
    std::map<Id, guint> sources_;  // timers not yet fired, by id: their GLib source
};

}  // namespace ov::gtk
