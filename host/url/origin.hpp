#pragma once
// The origin of an address, as the host compares it with the page's own.
#include <string>
#include <string_view>

namespace ov {

// The origin ("scheme://host[:port]", scheme and host in lower case) of a URL such as the
// page's address; empty when the URL has none.
std::string origin_of(std::string_view url);

}  // namespace ov
