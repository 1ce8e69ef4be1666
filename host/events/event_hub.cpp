#include "host/events/event_hub.hpp"

#include <glib.h>

#include <algorithm>

namespace ov {

void EventHub::listen(std::string event, std::int64_t id) {
    listeners_.emplace(std::move(event), id);
}

void EventHub::unlisten(const std::string& event, std::int64_t id) {
    listeners_.erase({event, id});
}

void EventHub::clear() {
    listeners_.clear();
}

bool EventHub::has_listener(std::string_view event) const {
    // Pairs sort by event name first: the first pair not below (event, lowest id) belongs
    // to `event` exactly when it has a listener.
    const auto first = listeners_.lower_bound({std::string(event), INT64_MIN});
    return first != listeners_.end() && first->first == event;
}

bool EventHub::emit(std::string_view event, const Json& payload) {
    if (!has_listener(event)) return false;
    delivery_.deliver(std::string(event),
                      payload.dump(-1, ' ', false, Json::error_handler_t::replace));
    return true;
}

bool EventHub::is_valid_event_name(std::string_view event) {
    return !event.empty() && std::all_of(event.begin(), event.end(), [](char c) {
        return g_ascii_isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
    });
}

}  // namespace ov
