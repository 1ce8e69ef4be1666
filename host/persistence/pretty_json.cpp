/*
 * Both overloads dump with the same arguments; the `replace` handler keeps text that is not valid
 * UTF-8 from throwing.
 */
#include "host/persistence/pretty_json.hpp"

namespace ov {

std::string pretty_json(const nlohmann::json& value) {
    return value.dump(2, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

std::string pretty_json(const nlohmann::ordered_json& value) {
    return value.dump(2, ' ', /*ensure_ascii=*/false,
                      nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace ov
