/*
 * Turns a message text into a BridgeCall, reporting bad input in `malformed` instead of throwing
 * on a syntax error. Each check returns early but keeps what was read before it, so a call with
 * bad `args` still carries its operation name and kind for the reply.
 */
#include "host/bridge/bridge_call.hpp"

namespace ov {
namespace {

Error malformed(const std::string& what) {
    return Error{ErrorKind::invalid_argument, "malformed bridge message: " + what};
}

}  // namespace

BridgeCall parse_bridge_message(std::string_view message) {
    BridgeCall call;
    Json parsed = Json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        call.malformed = malformed("expected a JSON object");
        return call;
    }
    const auto op = parsed.find("op");
    if (op == parsed.end() || !op->is_string()) {
        call.malformed = malformed("`op` must be a string");
        return call;
    }
    call.operation = op->get<std::string>();
    call.kind = classify_operation(call.operation);
    const auto args = parsed.find("args");
    // A missing or null `args` leaves the empty object the call was created with.
    if (args != parsed.end() && !args->is_null()) {
        if (!args->is_object()) {
            call.malformed = malformed("`args` of " + call.operation + " must be an object");
            return call;
        }
        call.args = std::move(*args);
    }
    return call;
}

}  // namespace ov
