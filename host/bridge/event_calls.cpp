/*
 * Checks the arguments of the event operations and applies them to the EventHub. Bad arguments
 * return the reader's error before the hub is touched. The successful branches all run on to the
 * shared null reply at the end, so a branch that answers by itself must return, or the call would
 * be answered twice.
 */
#include "host/bridge/facility_calls.hpp"
#include "host/core/arguments.hpp"

namespace ov {
namespace {

// The event name of a call, checked; std::nullopt after the reader recorded the failure.
std::optional<std::string> event_name(ArgumentReader& reader) {
    // A missing event skips the name check and is handed on as nullopt, with the failure left in
    // the reader.
    std::optional<std::string> event = reader.string("event");
    if (event && !EventHub::is_valid_event_name(*event)) {
        reader.reject("event",
                      "event names may hold only letters, digits, '-', '/', ':' "
                      "and '_'");
        return std::nullopt;
    }
    return event;
}

// The label `emit_to` addresses: a label, or an object {kind, label}.
std::optional<std::string> target_label(ArgumentReader& reader) {
    // Only the label of an object counts: {"kind": "Window", "label": "main"} addresses "main",
    // just as the plain string does. The contains test must precede the subscript, which needs an
    // existing key on a const value.
    const Json& target = reader.value("target");
    if (target.is_string()) return target.get<std::string>();
    if (target.is_object() && target.contains("label") && target["label"].is_string()) {
        return target["label"].get<std::string>();
    }
    reader.reject("target",
                  "invalid type: " + describe_json_value(target) + ", expected a window label");
    return std::nullopt;
}

}  // namespace

void call_event_operation(std::string_view name, const Json& args, EventHub& events,
                          std::string_view window_label, const Reply& reply) {
    ArgumentReader reader("event." + std::string(name), args);
    if (name == "listen" || name == "unlisten") {
        std::optional<std::string> event = event_name(reader);
        std::optional<std::int64_t> id = reader.integer("id");
        if (!event || !id) return reply(reader.error());
        if (name == "listen") {
            events.listen(std::move(*event), *id);
        } else {
            events.unlisten(*event, *id);
        }
    } else if (name == "emit") {
        std::optional<std::string> event = event_name(reader);
        if (!event) return reply(reader.error());
        events.emit(*event, reader.value("payload"));
    } else if (name == "emit_to") {
        std::optional<std::string> label = target_label(reader);
        std::optional<std::string> event = event_name(reader);
        // A well-formed label of another window is no error: nothing is emitted and the call still
        // answers null.
        if (!label || !event) return reply(reader.error());
        // The page's window is the only one, so only it can be addressed.
        if (*label == window_label) events.emit(*event, reader.value("payload"));
    } else {
        return reply(
            Error{ErrorKind::unsupported, "event." + std::string(name) + " is not supported"});
    }
    reply(Json(nullptr));
}

}  // namespace ov
