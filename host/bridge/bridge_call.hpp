#pragma once
// One message of the page's bridge, parsed and classified once where it arrives and handed
// down as this value: to the reply (which names the operation), the permission check and
// the routing. Wire format: PROTOCOL.md.
#include <optional>
#include <string>
#include <string_view>

#include "host/core/json.hpp"
#include "host/core/result.hpp"
#include "host/permissions/grant.hpp"

namespace ov {

struct BridgeCall {
    std::string operation;       // "window.set_title", a command name; empty when unnamed
    Operation kind;              // classify_operation(operation)
    Json args = Json::object();  // always an object
    std::optional<Error> malformed;  // set: the call is answered with this error alone

    // What replies and traces call it: the operation, or "bridge call" for a message that
    // names none.
    std::string label() const { return operation.empty() ? "bridge call" : operation; }
};

// Reads a message text {"op": name, "args": {...}}; "args" may be missing or null.
BridgeCall parse_bridge_message(std::string_view message);

}  // namespace ov
