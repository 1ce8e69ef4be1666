/*
 * Takes each bridge call from message to answer. Both handle() overloads wrap the reply in once()
 * and turn exceptions into an error answer; route() then refuses malformed and forbidden calls
 * before it sends commands to the dispatcher and everything else to run_facility(), which picks
 * the handler by family.
 */
#include "host/bridge/router.hpp"

#include <memory>

#include "host/bridge/facility_calls.hpp"
#include "host/permissions/check.hpp"
#include "host/permissions/grant.hpp"

namespace ov {
namespace {

// Guards the promise that `reply` is called once, even if a failure surfaces after a
// facility has already answered.
Reply once(Reply reply) {
    // The flag is shared because std::function copies its target: a dialog callback holding a copy
    // of the reply must see that another copy has answered. It is set before the reply runs, so a
    // reply that throws is not followed by a second answer from the catch in handle().
    auto done = std::make_shared<bool>(false);
    return [reply = std::move(reply), done](Answer answer) {
        if (*done) return;
        *done = true;
        reply(std::move(answer));
    };
}

}  // namespace

void BridgeRouter::handle(const BridgeCall& call, const Caller& caller, Reply reply) {
    const Reply answer = once(std::move(reply));
    try {
        // The try covers only what happens before route() returns; a callback that a facility runs
        // later is outside it.
        route(call, caller, answer);
    } catch (const std::exception& failure) {
        answer(Error{ErrorKind::io, std::string("bridge call failed: ") + failure.what()});
    }
}

void BridgeRouter::handle(std::string_view message, const Caller& caller, Reply reply) {
    const Reply answer = once(std::move(reply));
    try {
        // The parsed call is a temporary that ends with this statement, so a handler that answers
        // later must copy what it needs from the arguments.
        route(parse_bridge_message(message), caller, answer);
    } catch (const std::exception& failure) {
        answer(Error{ErrorKind::io, std::string("bridge call failed: ") + failure.what()});
    }
}

void BridgeRouter::route(const BridgeCall& call, const Caller& caller, const Reply& reply) {
    // This comes first because a malformed call may have no operation or kind to check.
    if (call.malformed) return reply(*call.malformed);
    // Both paths below depend on this check having passed; the facility functions do not repeat
    // it.
    Status permitted =
        check_permission(call.operation, call.kind, caller.window_label, caller.origin, call.args);
    if (!permitted.ok()) return reply(std::move(permitted).take_error());

    if (call.kind.command) {
        dispatch_command(call.kind.name, call.args, services_.commands, reply);
    } else {
        run_facility(call.kind, call.args, caller, reply);
    }
}

void BridgeRouter::run_facility(const Operation& operation, const Json& args, const Caller& caller,
                                const Reply& reply) {
    const std::string_view family = operation.family;
    const std::string_view name = operation.name;
    if (family == "window") {
        call_window_operation(name, args, services_.commands.window, reply);
    } else if (family == "event") {
        call_event_operation(name, args, services_.events, caller.window_label, reply);
    } else if (family == "dialog") {
        call_dialog_operation(name, args, services_.dialogs, reply);
    } else if (family == "opener") {
        call_opener_operation(name, args, services_.opener, reply);
    } else if (family == "store") {
        services_.store.call(name, args, reply);
    } else if (family == "app") {
        call_app_operation(name, reply);
    } else {
        // Granted to the page, but the page has no use for it and this host offers none.
        reply(Error{ErrorKind::unsupported, std::string(family) + "." + std::string(name) +
                                                " is not supported by this host"});
    }
}

}  // namespace ov
