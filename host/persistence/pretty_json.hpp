#pragma once
// The text both per-user files are written in: two spaces per level, ": " between name and
// value, "{}" for an empty object, no line feed after the last brace. Integers keep their
// integer form (200, 1); other numbers take the shortest form that reads back as the same
// double (1.2, 1e+21). Text that is not valid UTF-8 is written with U+FFFD in its place.
#include <nlohmann/json.hpp>

#include <string>

namespace ov {

std::string pretty_json(const nlohmann::json& value);
// The same for an object whose members keep the order they were added in.
std::string pretty_json(const nlohmann::ordered_json& value);

}  // namespace ov
