/*
 * Checks the count of how deeply the tags of an HTML text nest, which tag_depth returns as the
 * greatest number of elements open at once. The rows give small texts for the reading rules and
 * very long ones where work that grows with the square of the input would show as a slow test.
 */
#include "host/markdown/tag_depth.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

std::string repeated(std::string_view piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct Case {
    const char* name;
    std::string html;
    int depth;
};

// In "<div><b><i></div><p><p><p>" the end tag closes all three open elements, so the paragraphs
// climb from 0 to 3 again; closing only the innermost would give 5. In the row of stray end tags,
// searching 100000 open elements for each of 100000 end tags would take ten thousand million
// comparisons.
const Case kCases[] = {
    {"no markup", "just text, a < b and c > d", 0},
    {"nested blocks", "<div><p>a <em>b</em></p></div>", 3},
    {"siblings do not add up", "<p>a</p><p>b</p><ul><li>c</li></ul>", 2},
    {"unclosed elements stay open", "<li>a<li>b<li>c", 3},
    {"an end tag closes back to its own start tag", "<div><b><i></div><p><p><p>", 3},
    {"a stray end tag is ignored", "<div></span><p>", 2},
    {"names compared without case", "<DIV><b><i></div><p><p>", 3},
    {"void elements open nothing", "<p>a<br>b<img src=x.png><HR><wbr></p>", 1},
    {"self-closing tags open nothing", "<svg><path d=\"M0 0\"/><circle/></svg>", 1},
    {"the tag ends at its first >", "<a title=\"x>y\"><b>", 2},
    {"a tag without > is no tag", "<div><p", 1},
    {"a second < inside a tag is part of it", "<a <b>", 1},
    {"digits and hyphens in names", "<h1><my-element>x</my-element></h1>", 2},
    {"no name, no tag", "<1><>< p></ p><!doctype html>", 0},
    {"tags inside a comment still count", "<!-- <div> -->", 1},
    {"many start tags and as many stray end tags",
     repeated("<div>", 100000) + repeated("</span>", 100000), 100000},
    {"many unfinished tags", "<b>" + repeated("<a", 100000), 1},
    {"many end tags closing one by one", repeated("<div>", 100000) + repeated("</div>", 100000),
     100000},
    {"an end tag closing a deep stack at once",
     "<section>" + repeated("<p>", 100000) + "</section>" + repeated("<i></i>", 100000), 100001},
};

TEST(TagDepth, ReadsTheDeepestNestingOfTheTags) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tag_depth(c.html), c.depth);
    }
}

}  // namespace
}  // namespace ov
