#pragma once
// cmark-gfm 0.29's inline parser looks again, at each unclosed processing instruction
// ("<?"), declaration ("<!A") or CDATA section ("<![CDATA["), for an end that is not there,
// and walks every image opener ("![") left open at each link it makes: a paragraph of
// thousands of them costs the square of its length (minutes for a mebibyte). Where a
// paragraph holds many such openers, those that can never close are written as character
// references ("&lt;", "&#33;"), which the parser reads as the very text it shows for them
// anyway: the HTML stays the same, and the parser no longer looks.
//
// Its table extension reads a row's cells in a time that grows with the square of their
// number (ten seconds for a row of 30 000): a line's pipes beyond those of kMaxTableCells cells
// are escaped, so that the rest of such a row is its last cell's text, and a wider table shows
// as text.
#include <optional>
#include <string>
#include <string_view>

namespace ov {

// A paragraph with fewer openers than this is left as written: whatever they cost stays small.
inline constexpr std::size_t kSteepOpeners = 128;

// More cells than any table written for reading has.
inline constexpr std::size_t kMaxTableCells = 256;

// The text with the openers that cannot close defused and the longest rows' pipes beyond the
// last cell escaped; nullopt when nothing needed it.
std::optional<std::string> defuse_steep_markup(std::string_view text);

}  // namespace ov
