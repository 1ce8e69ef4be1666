/*
 * Rebuilds the origin from the parsed parts of an address, so that two origins can be compared as
 * plain strings.
 */
#include "host/url/origin.hpp"

#include <glib.h>

namespace ov {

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
