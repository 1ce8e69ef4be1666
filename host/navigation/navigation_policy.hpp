#pragma once
// Which navigations the window's main frame may make. The viewer never leaves its page:
// web, mail and telephone links a person clicks go to the system's handler
// (host/url/external_address.hpp), in-page "#" links stay, the page itself loads only when
// the host loads it (its first load, a reload the host starts), and everything else (a
// plain click on a relative link, a meta refresh in a document, even one to the page's own
// address, a dropped file) is refused.
#include <string_view>

namespace ov {

enum class NavigationKind { link_clicked, form_submitted, back_forward, reload, new_window, other };

enum class NavigationVerdict { allow, open_externally, refuse };

struct MainFrameState {
    // The address the view shows now ("" before the first load).
    std::string_view current_uri;
    // The address the host itself is loading now ("" when the host asked for nothing):
    // marked by the host before it starts the load, cleared once the load has committed.
    std::string_view host_request;
};

NavigationVerdict decide_navigation(std::string_view target_uri, NavigationKind kind,
                                    const MainFrameState& frame);

}  // namespace ov
