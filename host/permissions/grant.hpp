#pragma once
// The facility operations the window shell knows, by family, and which of them the
// application grants to its own page. Fixed at build time; nothing is explicitly denied, an
// operation simply is or is not granted. Operation names on the bridge are
// "<family>.<operation>", for example "window.set_title".
#include <span>
#include <string_view>

namespace ov {

struct FamilyGrant {
    std::string_view family;
    std::span<const std::string_view> granted;
    std::span<const std::string_view> not_granted;
};

// Every family of facility operations, with the grant of the application's page.
std::span<const FamilyGrant> facility_grants();

// The only addresses the link opener may open (prefixes, scheme compared without case).
std::span<const std::string_view> open_url_prefixes();

}  // namespace ov
