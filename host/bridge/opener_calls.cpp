#include "host/bridge/arguments.hpp"
#include "host/bridge/facility_calls.hpp"
#include "host/config/app_config.hpp"

namespace ov {
namespace {

Answer outcome(MaybeError error) {
    return error ? Answer::error(std::move(*error)) : Answer::value(nullptr);
}

}  // namespace

void call_opener_operation(std::string_view name, const Json& args, LinkOpener& opener,
                           const Reply& reply) {
    ArgumentReader reader("opener." + std::string(name), args);
    if (name == "open_url") {
        // The permission check has matched the address against the allowed schemes.
        std::optional<std::string> url = reader.string("url");
        if (!url) return reply(Answer::error(reader.error()));
        reply(outcome(opener.open_url(*url)));
    } else if (name == "reveal_item_in_dir") {
        std::optional<std::string> path = reader.string("path");
        if (!path) return reply(Answer::error(reader.error()));
        reply(outcome(opener.reveal(*path)));
    } else {
        reply(Answer::error("opener." + std::string(name) + " is not supported"));
    }
}

void call_app_operation(std::string_view name, const Reply& reply) {
    const AppIdentity& identity = app_config.identity;
    if (name == "name") return reply(Answer::value(std::string(identity.product_name)));
    if (name == "version") return reply(Answer::value(std::string(identity.version)));
    if (name == "identifier") return reply(Answer::value(std::string(identity.identifier)));
    reply(Answer::error("app." + std::string(name) + " is not supported"));
}

}  // namespace ov
