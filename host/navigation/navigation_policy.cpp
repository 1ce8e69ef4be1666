#include "host/navigation/navigation_policy.hpp"

#include "host/url/external_address.hpp"

namespace ov {
namespace {

std::string_view without_fragment(std::string_view uri) {
    return uri.substr(0, uri.find('#'));
}

}  // namespace

NavigationVerdict decide_navigation(std::string_view target_uri, NavigationKind kind,
                                    const MainFrameState& frame) {
    if (is_external_address(target_uri)) {
        // Only a person's click opens anything; a document cannot send the viewer away.
        const bool by_click =
            kind == NavigationKind::link_clicked || kind == NavigationKind::new_window;
        return by_click ? NavigationVerdict::open_externally : NavigationVerdict::refuse;
    }
    if (kind == NavigationKind::new_window) return NavigationVerdict::refuse;

    // A click on an anchor of the shown document. Only a click: a refresh to the page's
    // address with a fragment reloads the document all the same.
    const bool same_document = kind == NavigationKind::link_clicked &&
                               !frame.current_uri.empty() &&
                               target_uri.find('#') != std::string_view::npos &&
                               without_fragment(target_uri) == without_fragment(frame.current_uri);
    if (same_document) return NavigationVerdict::allow;

    // A new document only by the host's own load: a document's refresh or script, even to
    // the page's own address, would reload the viewer forever or replace it by a file of
    // the page.
    const bool host_load = !frame.host_request.empty() && target_uri == frame.host_request &&
                           kind != NavigationKind::link_clicked &&
                           kind != NavigationKind::form_submitted;
    return host_load ? NavigationVerdict::allow : NavigationVerdict::refuse;
}

}  // namespace ov
