/*
 * Parses a URL with GLib, turns away hosts other than the local one, and decodes the path last.
 * The list form tries each URL in turn through the same steps and stops at the first that passes.
 */
#include "host/url/file_url.hpp"

#include <glib.h>

#include "host/url/percent.hpp"

namespace ov {

namespace {

// Keeps the path encoded while parsing, so that file_url_to_path decodes it exactly once: decoded
// twice, "%2541" would end up as "A" instead of "%41".
constexpr GUriFlags kParseFlags =
    static_cast<GUriFlags>(G_URI_FLAGS_PARSE_RELAXED | G_URI_FLAGS_ENCODED_PATH |
                           G_URI_FLAGS_ENCODED_QUERY | G_URI_FLAGS_ENCODED_FRAGMENT);

bool is_local_host(const char* host) {
    return host == nullptr || *host == '\0' || g_ascii_strcasecmp(host, "localhost") == 0;
}

}  // namespace

std::optional<std::string> file_url_to_path(std::string_view url) {
    // GLib parses NUL-terminated text; an embedded NUL cannot be part of a valid URL.
    if (url.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string text(url);
    g_autoptr(GUri) uri = g_uri_parse(text.c_str(), kParseFlags, nullptr);
    if (uri == nullptr) return std::nullopt;

    const char* host = g_uri_get_host(uri);
    if (!is_local_host(host)) return std::nullopt;

    std::string_view encoded_path = g_uri_get_path(uri);
    // A null host means that the URL had no "//" part; its empty path stays empty and is refused
    // next.
    if (encoded_path.empty() && host != nullptr) encoded_path = "/";  // "file://localhost"
    if (!encoded_path.starts_with('/')) return std::nullopt;          // "mailto:x", "urn:x"

    std::string path = percent_decode_lossy(encoded_path);
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

std::optional<std::string> first_local_path(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        if (auto path = file_url_to_path(url)) return path;
    }
    return std::nullopt;
}

}  // namespace ov
