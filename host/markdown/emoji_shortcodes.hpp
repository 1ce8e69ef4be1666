#pragma once
// Emoji shortcodes by GitHub's names (":rocket:" is 🚀), in the document's text only: code,
// raw HTML and addresses keep them as written, and so do unknown names.
#include <cmark-gfm.h>

#include <optional>
#include <string>
#include <string_view>

namespace ov {

// The text with every shortcode that names an emoji replaced by it; nullopt when there is none.
std::optional<std::string> replace_shortcodes(std::string_view text);

// Replaces the shortcodes in every text of the tree (its texts consolidated).
void replace_shortcodes_in(cmark_node* root);

}  // namespace ov
