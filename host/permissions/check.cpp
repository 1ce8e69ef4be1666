/*
 * Gates an operation in a fixed order: is the name known, is the caller the application's own
 * page, is the operation granted, and are its arguments acceptable. The first test that fails
 * decides the error, and passing them all gives an empty Status. The tables behind the verdict are
 * in classify_operation().
 */
#include "host/permissions/check.hpp"

#include <optional>
#include <string>

#include "host/config/app_config.hpp"
#include "host/permissions/grant.hpp"
#include "host/url/external_address.hpp"

namespace ov {
namespace {

Error refuse(std::string_view operation, std::string_view reason) {
    return Error{ErrorKind::refused,
                 std::string(operation) + " not allowed: " + std::string(reason)};
}

// Refusal for content that is not the application's own page, or nothing.
std::optional<Error> check_caller(std::string_view operation, std::string_view window_label,
                                  std::string_view origin) {
    // The window is tested before the origin, so a caller wrong in both is told about the window.
    if (window_label != app_config.window.label) {
        return refuse(operation,
                      "the window `" + std::string(window_label) + "` has no permissions");
    }
    if (origin != kAppOrigin) {
        return refuse(operation,
                      "content of origin `" + std::string(origin) + "` has no permissions");
    }
    return std::nullopt;
}

}  // namespace

Status check_permission(std::string_view operation, std::string_view window_label,
                        std::string_view origin, const Json& args) {
    return check_permission(operation, classify_operation(operation), window_label, origin, args);
}

// `classified` must come from the same `operation`: the grant is taken from the one, the address
// rule and the messages from the other.
Status check_permission(std::string_view operation, const Operation& classified,
                        std::string_view window_label, std::string_view origin, const Json& args) {
    const Grant grant = classified.grant;
    if (grant == Grant::unknown) {
        return Error{ErrorKind::unsupported, "command " + std::string(operation) + " not found"};
    }
    if (auto refused = check_caller(operation, window_label, origin)) return std::move(*refused);
    if (grant == Grant::not_granted) {
        return refuse(operation, "the application does not grant it to its page");
    }
    if (operation == "opener.open_url") {
        const auto url = args.is_object() ? args.find("url") : args.end();
        // The order matters: `url` is dereferenced last, once it is known to exist. A missing
        // address and one that is a number are refused alike.
        if (!args.is_object() || url == args.end() || !url->is_string()) {
            return refuse(operation, "no address given");
        }
        if (!is_external_address(url->get_ref<const std::string&>())) {
            return refuse(operation,
                          "only mailto:, tel:, http:// and https:// addresses "
                          "may be opened, not `" +
                              url->get<std::string>() + "`");
        }
    }
    return {};
}

}  // namespace ov
