#include "host/permissions/check.hpp"

#include <glib.h>

#include <algorithm>
#include <optional>

#include "host/commands/dispatcher.hpp"
#include "host/config/app_config.hpp"
#include "host/permissions/grant.hpp"

namespace ov {
namespace {

enum class Grant { unknown, granted, not_granted };

bool contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Grant grant_of(std::string_view operation) {
    const auto dot = operation.find('.');
    if (dot == std::string_view::npos) return Grant::unknown;
    const std::string_view family = operation.substr(0, dot);
    const std::string_view name = operation.substr(dot + 1);
    for (const FamilyGrant& grant : facility_grants()) {
        if (grant.family != family) continue;
        if (contains(grant.granted, name)) return Grant::granted;
        if (contains(grant.not_granted, name)) return Grant::not_granted;
        return Grant::unknown;
    }
    return Grant::unknown;
}

PermissionVerdict refuse(std::string_view operation, std::string_view reason) {
    return {Verdict::refused, std::string(operation) + " not allowed: " + std::string(reason)};
}

// Refusal for content that is not the application's own page, or nothing.
std::optional<PermissionVerdict> check_caller(std::string_view operation,
                                              std::string_view window_label,
                                              std::string_view origin) {
    if (window_label != app_config.window.label) {
        return refuse(operation,
                      "the window `" + std::string(window_label) + "` has no permissions");
    }
    if (origin != app_config.security.app_origin) {
        return refuse(operation,
                      "content of origin `" + std::string(origin) + "` has no permissions");
    }
    return std::nullopt;
}

}  // namespace

bool url_allowed_for_opener(std::string_view url) {
    for (std::string_view prefix : open_url_prefixes()) {
        if (url.size() >= prefix.size() &&
            g_ascii_strncasecmp(url.data(), prefix.data(), prefix.size()) == 0) {
            return true;
        }
    }
    return false;
}

PermissionVerdict check_permission(std::string_view operation, std::string_view window_label,
                                   std::string_view origin, const Json& args) {
    const bool command = is_command(operation);
    const Grant grant = command ? Grant::granted : grant_of(operation);
    if (grant == Grant::unknown) {
        return {Verdict::not_found, "command " + std::string(operation) + " not found"};
    }
    if (auto refused = check_caller(operation, window_label, origin)) return *refused;
    if (grant == Grant::not_granted) {
        return refuse(operation, "the application does not grant it to its page");
    }
    if (operation == "opener.open_url") {
        const auto url = args.is_object() ? args.find("url") : args.end();
        if (!args.is_object() || url == args.end() || !url->is_string()) {
            return refuse(operation, "no address given");
        }
        if (!url_allowed_for_opener(url->get_ref<const std::string&>())) {
            return refuse(operation,
                          "only mailto:, tel:, http:// and https:// addresses "
                          "may be opened, not `" +
                              url->get<std::string>() + "`");
        }
    }
    return {Verdict::allowed, {}};
}

std::string origin_of(std::string_view url) {
    const std::string text(url);
    g_autoptr(GUri) uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri || !g_uri_get_host(uri) || !*g_uri_get_host(uri)) return {};
    g_autofree gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
    g_autofree gchar* host = g_ascii_strdown(g_uri_get_host(uri), -1);
    std::string origin = std::string(scheme) + "://" + host;
    if (g_uri_get_port(uri) != -1) origin += ":" + std::to_string(g_uri_get_port(uri));
    return origin;
}

}  // namespace ov
