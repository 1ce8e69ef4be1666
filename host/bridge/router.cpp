#include "host/bridge/router.hpp"

#include <memory>

#include "host/bridge/facility_calls.hpp"
#include "host/permissions/check.hpp"

namespace ov {
namespace {

// Guards the promise that `reply` is called once, even if a failure surfaces after a
// facility has already answered.
Reply once(Reply reply) {
    auto done = std::make_shared<bool>(false);
    return [reply = std::move(reply), done](Answer answer) {
        if (*done) return;
        *done = true;
        reply(std::move(answer));
    };
}

}  // namespace

void BridgeRouter::handle(std::string_view message, const Caller& caller, Reply reply) {
    const Reply answer = once(std::move(reply));
    try {
        route(message, caller, answer);
    } catch (const std::exception& failure) {
        answer(Answer::error(std::string("bridge call failed: ") + failure.what()));
    }
}

void BridgeRouter::route(std::string_view message, const Caller& caller, const Reply& reply) {
    Json call = Json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (call.is_discarded() || !call.is_object()) {
        return reply(Answer::error("malformed bridge message: expected a JSON object"));
    }
    const auto op = call.find("op");
    if (op == call.end() || !op->is_string()) {
        return reply(Answer::error("malformed bridge message: `op` must be a string"));
    }
    const std::string operation = op->get<std::string>();
    Json args = call.contains("args") ? std::move(call["args"]) : Json::object();
    if (args.is_null()) args = Json::object();
    if (!args.is_object()) {
        return reply(Answer::error("malformed bridge message: `args` of " + operation +
                                   " must be an object"));
    }

    PermissionVerdict verdict =
        check_permission(operation, caller.window_label, caller.origin, args);
    if (verdict.verdict != Verdict::allowed) return reply(Answer::error(verdict.message));

    if (dispatch_command(operation, args, services_.commands, reply)) return;
    run_facility(operation, args, caller, reply);
}

void BridgeRouter::run_facility(std::string_view operation, const Json& args, const Caller& caller,
                                const Reply& reply) {
    const auto dot = operation.find('.');
    const std::string_view family = operation.substr(0, dot);
    const std::string_view name = operation.substr(dot + 1);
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
        reply(Answer::error(std::string(operation) + " is not supported by this host"));
    }
}

}  // namespace ov
