#pragma once
// The JSON value every layer exchanges with the page.
#include <nlohmann/json.hpp>

namespace ov {

using Json = nlohmann::json;

}  // namespace ov
