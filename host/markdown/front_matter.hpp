#pragma once
// A document's front matter: the YAML block at its very start, shown as GitHub shows it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ov {

// Deepest nesting of mappings and sequences that shows as tables and lists.
inline constexpr int kFrontMatterDepth = 64;

struct FrontMatter {
    std::string html;        // what shows in its place; empty for an empty block
    std::size_t length = 0;  // bytes of the text it takes, through the closing line's line end
};

// The front matter at the start of `text` (its byte-order mark already dropped): from a
// first line "---" to the next line "---" (each may end in spaces or tabs, and in "\n" or
// "\r\n"); nullopt when the text does not start so or no closing line follows.
//
// A mapping shows as a table with the keys in its header row and the values in its one
// body row; a mapping inside it as such a table in its cell, a sequence as a list. Scalars
// are text, never Markdown or HTML. An empty block (or one holding only null) shows
// nothing. A block that is not valid YAML, whose top level is not a mapping, that nests
// deeper than kFrontMatterDepth or whose table would grow out of all proportion to it
// (aliases that repeat a subtree exponentially) shows as a YAML code block instead.
std::optional<FrontMatter> front_matter(std::string_view text);

}  // namespace ov
