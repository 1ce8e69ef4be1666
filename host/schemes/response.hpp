#pragma once
// An answer to a custom-scheme request, independent of the webview that delivers it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ov {

struct Response {
    int status = 200;
    // In the order they are sent; the content type is the "Content-Type" header.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (ASCII case-insensitive), if any.
    std::optional<std::string_view> header(std::string_view name) const;
    void add_header(std::string name, std::string value);
};

}  // namespace ov
