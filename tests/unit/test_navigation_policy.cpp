/*
 * Checks decide_navigation against a table of main-frame navigations. A row gives the target, the
 * page now shown, the kind of navigation and the address the host is loading itself, together with
 * the expected verdict. One loop packs the current and the host's address into a MainFrameState,
 * asks for the decision and compares it. Each row builds its own state, so rows do not build on
 * one another.
 */
#include "host/navigation/navigation_policy.hpp"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Where a row names a load by the host, it is a load of this address.
constexpr const char* kPage = "app://localhost/index.html";

// The default of host_request: a row that leaves it out describes a moment when the host is
// loading nothing itself.
constexpr const char* kNone = "";

// Rows fill the members by position, so a change of order here must be carried through the whole
// table. The host's request stands last because it has a default.
struct Case {
    const char* name;
    const char* target;
    const char* current;
    // The kind can decide on its own: the same web address opens externally for link_clicked and
    // new_window, but is refused for other, as in a meta refresh.
    NavigationKind kind;
    NavigationVerdict expected;
    // What the host is loading itself at the time.
    const char* host_request = kNone;
};

// Rows are best read in pairs. Loading kPage with kind other or reload is allowed while the host
// requests it and refused otherwise. The host's request covers its own address only, so main.js is
// still refused during that load. A click on the page's plain address is refused even then, while
// a click on its #heading-3 anchor is allowed with or without a host load.
const Case kCases[] = {
    {"first load of the page", kPage, "", NavigationKind::other, NavigationVerdict::allow, kPage},
    {"reload the host starts", kPage, kPage, NavigationKind::reload, NavigationVerdict::allow,
     kPage},
    {"the page without the host's load", kPage, "", NavigationKind::other,
     NavigationVerdict::refuse},
    {"another page of the origin while the host loads the page", "app://localhost/main.js", "",
     NavigationKind::other, NavigationVerdict::refuse, kPage},
    {"meta refresh without an address", kPage, kPage, NavigationKind::other,
     NavigationVerdict::refuse},
    {"meta refresh as a reload", kPage, kPage, NavigationKind::reload, NavigationVerdict::refuse},
    {"meta refresh to the origin", "app://localhost/", kPage, NavigationKind::other,
     NavigationVerdict::refuse},
    {"meta refresh to a script of the page", "app://localhost/main.js", kPage,
     NavigationKind::other, NavigationVerdict::refuse},
    {"meta refresh to an anchor", "app://localhost/index.html#after", kPage, NavigationKind::other,
     NavigationVerdict::refuse},
    {"meta refresh after an anchor was clicked", "app://localhost/index.html#after",
     "app://localhost/index.html#after", NavigationKind::reload, NavigationVerdict::refuse},
    {"back to an earlier page", kPage, kPage, NavigationKind::back_forward,
     NavigationVerdict::refuse},
    {"clicked link to the page's address", kPage, kPage, NavigationKind::link_clicked,
     NavigationVerdict::refuse, kPage},
    {"anchor clicked while the host loads the page", "app://localhost/index.html#heading-3", kPage,
     NavigationKind::link_clicked, NavigationVerdict::allow, kPage},
    {"in-page anchor", "app://localhost/index.html#heading-3", kPage, NavigationKind::link_clicked,
     NavigationVerdict::allow},
    {"clicked web link", "https://example.com/", kPage, NavigationKind::link_clicked,
     NavigationVerdict::open_externally},
    {"clicked web link in capitals", "HTTP://example.com/", kPage, NavigationKind::link_clicked,
     NavigationVerdict::open_externally},
    {"mail link", "mailto:someone@example.com", kPage, NavigationKind::link_clicked,
     NavigationVerdict::open_externally},
    {"telephone link", "tel:+420123456789", kPage, NavigationKind::link_clicked,
     NavigationVerdict::open_externally},
    {"web link in a new window", "https://example.com/", kPage, NavigationKind::new_window,
     NavigationVerdict::open_externally},
    {"meta refresh to a web site", "https://example.com/", kPage, NavigationKind::other,
     NavigationVerdict::refuse},
    {"relative link to another document", "app://localhost/other.md", kPage,
     NavigationKind::link_clicked, NavigationVerdict::refuse},
    {"dropped file", "file:///home/user/notes.md", kPage, NavigationKind::other,
     NavigationVerdict::refuse},
    {"file link", "file:///etc/passwd", kPage, NavigationKind::link_clicked,
     NavigationVerdict::refuse},
    {"local-file address", "asset://localhost/%2Fetc%2Fpasswd", kPage, NavigationKind::link_clicked,
     NavigationVerdict::refuse},
    {"script address", "javascript:alert(1)", kPage, NavigationKind::link_clicked,
     NavigationVerdict::refuse},
    {"form submission", "app://localhost/index.html?q=1", kPage, NavigationKind::form_submitted,
     NavigationVerdict::refuse},
    {"new window for a local page", kPage, kPage, NavigationKind::new_window,
     NavigationVerdict::refuse},
};

TEST(NavigationPolicy, DecidesEveryKindOfNavigation) {
    for (const Case& c : kCases) {
        // Both members are filled from the same type, so swapping them would still compile.
        const MainFrameState frame{c.current, c.host_request};
        // An expectation rather than an assertion, so one wrong row is reported by name and the
        // rest still run.
        EXPECT_EQ(decide_navigation(c.target, c.kind, frame), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace ov
