#pragma once
// Which navigations the window's main frame may make. The viewer never leaves its page:
// web, mail and telephone links a person clicks go to the system's handler
// (host/url/external_address.hpp), in-page "#"
// links stay, and everything else (a plain click on a relative link, a meta refresh in a
// document, a dropped file) is refused.
#include <string_view>

namespace ov {

enum class NavigationKind { link_clicked, form_submitted, back_forward, reload, new_window, other };

enum class NavigationVerdict { allow, open_externally, refuse };

// `current_uri` is the address the view shows now ("" before the first load).
NavigationVerdict decide_navigation(std::string_view target_uri, std::string_view current_uri,
                                    NavigationKind kind);

}  // namespace ov
