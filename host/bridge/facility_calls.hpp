#pragma once
// The facility operations of the bridge, one function per family. Each gets the operation's
// name without its family ("set_title"), the call's argument object, and answers through
// `reply` exactly once (dialogs: when the dialog has closed). The permission check has been
// made before any of them runs.
#include <string_view>

#include "host/core/answer.hpp"
#include "host/core/facilities.hpp"
#include "host/events/event_hub.hpp"

namespace ov {

void call_window_operation(std::string_view name, const Json& args, ShellWindow& window,
                           const Reply& reply);

void call_event_operation(std::string_view name, const Json& args, EventHub& events,
                          std::string_view window_label, const Reply& reply);

void call_dialog_operation(std::string_view name, const Json& args, DialogFacility& dialogs,
                           const Reply& reply);

void call_opener_operation(std::string_view name, const Json& args, LinkOpener& opener,
                           const Reply& reply);

// The application's read-only queries (name, version, identifier).
void call_app_operation(std::string_view name, const Reply& reply);

}  // namespace ov
