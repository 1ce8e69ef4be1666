#pragma once
// One-shot timers on the caller's event loop. The shell runs them on its main loop; the
// tests drive a fake clock.
#include <chrono>
#include <cstdint>
#include <functional>

namespace ov {

class Timers {
  public:
    using Id = std::uint64_t;

    virtual ~Timers() = default;
    // Calls `fire` once, `delay` from now, unless cancelled first. Never returns 0.
    virtual Id start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    // Forgets a timer that has not fired; an unknown or fired id is ignored.
    virtual void cancel(Id id) = 0;
};

}  // namespace ov
