#pragma once
// Math the way the large code hosts find it: `$…$` inline, `$$…$$` display (inside a
// paragraph, or a paragraph of its own lines), `$`…`$` as the form that survives other
// Markdown tools, and ```math fenced blocks. Each formula becomes an element holding its TeX
// source as text, which the page typesets later; the conversion never needs the typesetter.
//
// Inline math: an opening "$" not followed by white space, up to the next "$", which closes
// it when it is not preceded by white space nor followed by a digit ("$5 and $6" stays
// text); "\$" never opens or closes. The formula is read by the parser at the "$" itself,
// after code spans and escapes had their turn, so it never starts inside a code span, and
// it never runs across one: a backtick ends the attempt.
#include <cmark-gfm.h>
#include <cmark-gfm-extension_api.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ov {

// Longer formulas are not looked for: an unclosed "$$" costs at most this much.
inline constexpr std::size_t kMaxInlineMath = 4096;

enum class MathForm { inline_text, display_in_text, display_block };

struct FoundMath {
    std::size_t end = 0;  // just past the closing "$"
    std::string tex;
    bool display = false;
};

// The formula that starts with the "$" at `at` in a paragraph's text, or nullopt.
std::optional<FoundMath> inline_math_at(std::string_view text, std::size_t at);

// The element for one formula: its source as text, typeset later by the page.
std::string math_html(std::string_view tex, MathForm form);

// The parser extension that reads inline formulas (one for all parsers, made once).
cmark_syntax_extension* math_extension();

// Formulas that are blocks: ```math fences, and paragraphs that hold one display formula
// and nothing else.
void make_math_blocks(cmark_node* root);

}  // namespace ov
