#pragma once
// GitHub's emoji shortcodes (":rocket:"). The table is generated at build time from the
// gemoji package by tools/make-emoji-table.mjs.
#include <cstddef>
#include <optional>
#include <string_view>

namespace ov {

// Longer names are not looked up: none is nearly this long, so a scan for a shortcode's
// closing colon can stop here.
inline constexpr std::size_t kLongestShortcodeName = 64;

// The emoji (UTF-8) of a shortcode's name given without its colons ("rocket", "+1"), as
// GitHub spells it, letter case included; nullopt for any other name.
std::optional<std::string_view> emoji_for_shortcode(std::string_view name);

}  // namespace ov
