#pragma once
// The addresses the viewer hands to the desktop's handler instead of showing them: web,
// mail and telephone. The one rule for the navigation policy, the link opener's check and
// the bridge script's link clicks (a contract test pins the script's copy to this list).
#include <array>
#include <string>
#include <string_view>

namespace ov {

struct ExternalScheme {
    std::string_view name;    // "https", as the script's URL.protocol has it without ":"
    std::string_view prefix;  // how an address of it starts; compared without case
};

inline constexpr std::array<ExternalScheme, 4> kExternalSchemes = {{
    {"http", "http://"},
    {"https", "https://"},
    {"mailto", "mailto:"},
    {"tel", "tel:"},
}};

// True when `url` starts with the prefix of an external scheme (ASCII case-insensitive).
bool is_external_address(std::string_view url);

// The address as it goes to the desktop. A mail address loses its "attach" and
// "attachment" parameters (names compared without case, also when percent-encoded): a
// document must not make the mail program attach a local file. Other addresses stay as
// they are.
std::string address_for_desktop(std::string_view url);

}  // namespace ov
