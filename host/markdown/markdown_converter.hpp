#pragma once
// Markdown text to HTML as GitHub shows it: cmark-gfm with GitHub's extensions (tables,
// strikethrough, autolinks, the tag filter, task lists, footnotes), raw HTML kept as GitHub
// keeps it, and GitHub's own additions on the syntax tree: alerts, math, emoji shortcodes,
// front matter as a table. Linear in the text's length; pure and thread-safe, so that the
// host runs it on a worker thread.
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// One piece of a document's HTML that the page parses and lays out on its own: whole
// top-level blocks, never an element cut in two. `depth` is the deepest nesting of elements
// its tags read (tag_depth.hpp), for the page's bound on layout depth.
struct HtmlPart {
    std::string html;
    int depth = 0;
};

// Texts up to this length are one part, exactly the converter's HTML of the whole.
inline constexpr std::size_t kSplitAboveChars = 1024 * 1024;
// A longer text's top-level blocks are grouped into parts of about this much HTML: what the
// page parses and lays out in one frame (about a tenth of a second of layout).
inline constexpr std::size_t kPartChars = 128 * 1024;
// A longer text's table of more rows becomes tables of this many rows, each under the
// header: the engine lays a table out whole at every change, in a time that grows much
// faster than its rows (about 0.3 s for 1 000 rows, 7.5 s for 10 000).
inline constexpr std::size_t kTablePartRows = 1000;

// The HTML of `text` (UTF-8; a leading byte-order mark is dropped) in parts, in document
// order; at least one part. Their HTML joined is the whole document's.
std::vector<HtmlPart> convert_markdown(std::string_view text);

}  // namespace ov
