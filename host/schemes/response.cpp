/*
 * Finds and appends response headers; adding a name twice keeps both, and a header found is a view
 * into the response.
 */
#include "host/schemes/response.hpp"

#include "host/core/ascii.hpp"

namespace ov {

std::optional<std::string_view> Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equal_ignoring_case(key, name)) return value;
    }
    return std::nullopt;
}

void Response::add_header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
}

}  // namespace ov
