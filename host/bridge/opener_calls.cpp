/*
 * Runs the opener operations against the LinkOpener and answers the application queries from
 * app_config. Opening an address answers as soon as the opener returns its Status, while revealing
 * a file answers from a callback; both turn the Status into an Answer through outcome().
 */
#include "host/bridge/facility_calls.hpp"
#include "host/config/app_config.hpp"
#include "host/core/arguments.hpp"
#include "host/url/external_address.hpp"

namespace ov {
namespace {

Answer outcome(Status status) {
    return answer_of(std::move(status));
}

}  // namespace

void call_opener_operation(std::string_view name, const Json& args, LinkOpener& opener,
                           const Reply& reply) {
    ArgumentReader reader("opener." + std::string(name), args);
    if (name == "open_url") {
        // The permission check has matched the address against the external schemes.
        std::optional<std::string> url = reader.string("url");
        if (!url) return reply(reader.error());
        // The opener receives the result of address_for_desktop rather than the string the page
        // sent.
        reply(outcome(opener.open_url(address_for_desktop(*url))));
    } else if (name == "reveal_item_in_dir") {
        std::optional<std::string> path = reader.string("path");
        if (!path) return reply(reader.error());
        // The callback copies `reply`, as the reference may no longer be valid when it runs.
        opener.reveal(*path, [reply](Status revealed) { reply(outcome(std::move(revealed))); });
    } else {
        reply(Error{ErrorKind::unsupported, "opener." + std::string(name) + " is not supported"});
    }
}

// Each known name returns at once, so the error at the end is reached only by an unknown one.
void call_app_operation(std::string_view name, const Reply& reply) {
    const AppIdentity& identity = app_config.identity;
    if (name == "name") return reply(Json(std::string(identity.product_name)));
    if (name == "version") return reply(Json(std::string(identity.version)));
    if (name == "identifier") return reply(Json(std::string(identity.identifier)));
    reply(Error{ErrorKind::unsupported, "app." + std::string(name) + " is not supported"});
}

}  // namespace ov
