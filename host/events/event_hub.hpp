#pragma once
// The host's side of page event listening: which events the page listens to at the moment,
// and the sending of host events ("open-file", "menu-action", and the page's own emits).
// Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "host/core/answer.hpp"
#include "host/core/facilities.hpp"

namespace ov {

class EventHub {
  public:
    explicit EventHub(EventDelivery& delivery) : delivery_(delivery) {}

    // The page registered (or removed) the listener `id` for `event`.
    void listen(std::string event, std::int64_t id);
    void unlisten(const std::string& event, std::int64_t id);

    // The page went away (reload, navigation): none of its listeners exist any more.
    void clear();

    bool has_listener(std::string_view event) const;

    // Sends `payload` to the page's listeners of `event`, once; nothing when none listens.
    // Returns whether it was delivered. Nothing is queued for a later listener.
    bool emit(std::string_view event, const Json& payload);

    // Valid event names: non-empty, only ASCII letters, digits, "-", "/", ":" and "_".
    static bool is_valid_event_name(std::string_view event);

  private:
    EventDelivery& delivery_;
    std::set<std::pair<std::string, std::int64_t>> listeners_;
};

}  // namespace ov
