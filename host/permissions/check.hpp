#pragma once
// The check the bridge makes before it runs an operation for the page.
#include <string>
#include <string_view>

#include "host/bridge/answer.hpp"

namespace ov {

enum class Verdict { allowed, refused, not_found };

struct PermissionVerdict {
    Verdict verdict;
    std::string message;  // the error text the page receives when not allowed
};

// Decides whether `operation` ("window.set_title", or a command name) may run for content of
// `origin` shown in the window `window_label`. Facility operations need the grant, the
// window "main" and the application's own origin; "opener.open_url" also needs an address
// (args.url) of an allowed scheme. The five commands need no grant, but they too serve only
// the application's own page, because they read any file the user can read.
PermissionVerdict check_permission(std::string_view operation, std::string_view window_label,
                                   std::string_view origin, const Json& args);

// True when the link opener may open `url` ("mailto:", "tel:", "http://", "https://").
bool url_allowed_for_opener(std::string_view url);

// The origin ("scheme://host[:port]") of a URL such as the page's address; empty when the
// URL has none.
std::string origin_of(std::string_view url);

}  // namespace ov
