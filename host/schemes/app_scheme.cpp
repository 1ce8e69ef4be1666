/*
 * Turns a request path into a key of the asset table and wraps the asset's bytes in a response.
 * requested_path() normalizes the path, find_key() tries it in several forms, and
 * answer_app_request() reads the match and picks its headers. Both failures, no key and no
 * readable body, end in the same 404.
 */
#include "host/schemes/app_scheme.hpp"

#include <array>
#include <optional>
#include <string>

#include "host/schemes/content_type.hpp"
#include "host/schemes/page_policy.hpp"
#include "host/url/percent.hpp"

namespace ov {

namespace {

constexpr std::string_view kEntryKey = "/index.html";

// The relative asset path a request asks for: decoded, without its one leading and one
// trailing "/", and "index.html" for the root.
std::string requested_path(std::string_view url_path) {
    // The trailing slash goes before decoding, so an encoded "%2F" at the end is kept. "/docs/"
    // becomes "docs", and "/" becomes the empty path handled below.
    if (url_path.ends_with('/')) url_path.remove_suffix(1);
    std::string path = percent_decode_lossy(url_path);
    if (path.empty()) return "index.html";
    if (path.starts_with('/')) path.erase(0, 1);
    return path;
}

// For "guide" this tries "/guide", "/guide.html", "/guide/index.html" and then "/index.html". The
// result is empty only if the entry document is missing too.
std::optional<std::string> find_key(const AssetTable& assets, const std::string& path) {
    const std::array candidates{
        "/" + path,
        "/" + path + ".html",
        "/" + path + "/index.html",
        std::string(kEntryKey),
    };
    for (const std::string& key : candidates) {
        if (assets.contains(key)) return key;
    }
    return std::nullopt;
}

Response not_found(std::string_view page_origin) {
    Response response{.status = 404, .headers = {}, .body = "not found"};
    response.add_header("Content-Type", "text/plain");
    response.add_header("Access-Control-Allow-Origin", std::string(page_origin));
    return response;
}

}  // namespace

Response answer_app_request(std::string_view url_path, const AssetTable& assets,
                            std::string_view page_origin) {
    const std::optional<std::string> key = find_key(assets, requested_path(url_path));
    if (!key) return not_found(page_origin);
    std::optional<std::string> body = assets.read(*key);
    if (!body) return not_found(page_origin);

    // The type follows the key that matched, not the requested path, so an unknown path answered
    // with the entry document gets that document's type.
    const std::string_view type =
        content_type_for(*key, std::string_view(*body).substr(0, kSignatureLength));
    Response response{.status = 200, .headers = {}, .body = {}};
    response.add_header("Content-Type", std::string(type));
    response.add_header("Access-Control-Allow-Origin", std::string(page_origin));
    // Every document the page could show is held to the page's policy, not only index.html.
    if (type == "text/html") {
        response.add_header("Content-Security-Policy", std::string(kPageContentSecurityPolicy));
    }
    response.body = std::move(*body);
    return response;
}

}  // namespace ov
