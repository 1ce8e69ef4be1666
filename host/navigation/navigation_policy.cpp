#include "host/navigation/navigation_policy.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/config/app_config.hpp"
#include "host/url/external_address.hpp"

namespace ov {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view without_fragment(std::string_view uri) {
    return uri.substr(0, uri.find('#'));
}

bool is_app_page(std::string_view uri) {
    const std::string origin = std::string(kAppOrigin) + "/";
    return starts_with_ignoring_case(uri, origin);
}

}  // namespace

NavigationVerdict decide_navigation(std::string_view target_uri, std::string_view current_uri,
                                    NavigationKind kind) {
    if (is_external_address(target_uri)) {
        // Only a person's click opens anything; a document cannot send the viewer away.
        const bool by_click =
            kind == NavigationKind::link_clicked || kind == NavigationKind::new_window;
        return by_click ? NavigationVerdict::open_externally : NavigationVerdict::refuse;
    }
    if (kind == NavigationKind::new_window) return NavigationVerdict::refuse;

    // A jump to an anchor of the shown document.
    const bool same_document = !current_uri.empty() &&
                               target_uri.find('#') != std::string_view::npos &&
                               without_fragment(target_uri) == without_fragment(current_uri);
    if (same_document) return NavigationVerdict::allow;

    // The page itself: its first load and reloads, never a link that would replace it.
    if (is_app_page(target_uri) &&
        (current_uri.empty() || kind == NavigationKind::reload || kind == NavigationKind::other)) {
        return NavigationVerdict::allow;
    }
    return NavigationVerdict::refuse;
}

}  // namespace ov
