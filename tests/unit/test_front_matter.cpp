/*
 * Checks how a YAML block at the start of a Markdown text is found and shown as HTML. A table of
 * cases fixes the exact output and the length taken, and the remaining tests build input that
 * nests too deeply or grows through aliases. A mapping becomes a table, a block with no content
 * shows nothing, and any other block is shown as escaped code. Text without proper fences is no
 * front matter at all.
 */
#include "host/markdown/front_matter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ov {
namespace {

// An empty `html` and nullopt are different answers: the first is a block that was recognised and
// shows nothing, the second means that the text has no front matter and all of it belongs to the
// body.
struct Case {
    const char* name;
    std::string block;                // the front matter, empty when there is none
    std::string body;                 // the text after it
    std::optional<std::string> html;  // nullopt: no front matter
};

// The blank lines part the rows by outcome: tables, nothing shown, code, and no front matter. In a
// table the keys form the header and the values a single row, and nested mappings or lists repeat
// this inside a cell. Spaces and tabs may follow the dashes of a fence, but nothing may come
// before them.
const Case kCases[] = {
    {"simple mapping", "---\ntitle: Hello\nlayout: post\n---\n", "# Body\n",
     "<table>\n<thead>\n<tr>\n<th>title</th>\n<th>layout</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td>Hello</td>\n<td>post</td>\n</tr>\n</tbody>\n</table>\n"},
    {"nested mapping", "---\nauthor:\n  name: Ann\n  mail: ann@example.org\n---\n", "",
     "<table>\n<thead>\n<tr>\n<th>author</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>"
     "<table>\n<thead>\n<tr>\n<th>name</th>\n<th>mail</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td>Ann</td>\n<td>ann@example.org</td>\n</tr>\n</tbody>\n</table>\n"
     "</td>\n</tr>\n</tbody>\n</table>\n"},
    {"list", "---\ntags: [c++, yaml]\n---\n", "text",
     "<table>\n<thead>\n<tr>\n<th>tags</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n"
     "<td><ul>\n<li>c++</li>\n<li>yaml</li>\n</ul>\n</td>\n</tr>\n</tbody>\n</table>\n"},
    {"list of mappings and lists", "---\nlinks:\n  - title: A\n  - [x]\n---\n", "",
     "<table>\n<thead>\n<tr>\n<th>links</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td><ul>\n"
     "<li><table>\n<thead>\n<tr>\n<th>title</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td>A</td>\n</tr>\n</tbody>\n</table>\n</li>\n"
     "<li><ul>\n<li>x</li>\n</ul>\n</li>\n</ul>\n</td>\n</tr>\n</tbody>\n</table>\n"},
    {"scalars are escaped text, never markup",
     "---\n\"<b>\": <script>alert(\"&\")</script>\nnote: _not_ **Markdown**\n---\n", "",
     "<table>\n<thead>\n<tr>\n<th>&lt;b&gt;</th>\n<th>note</th>\n</tr>\n</thead>\n<tbody>\n"
     "<tr>\n<td>&lt;script&gt;alert(&quot;&amp;&quot;)&lt;/script&gt;</td>\n"
     "<td>_not_ **Markdown**</td>\n</tr>\n</tbody>\n</table>\n"},
    {"null and empty collections show empty", "---\ndraft:\nold: ~\nnone: []\n---\n", "",
     "<table>\n<thead>\n<tr>\n<th>draft</th>\n<th>old</th>\n<th>none</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td></td>\n<td></td>\n<td></td>\n</tr>\n</tbody>\n</table>\n"},
    {"a key that is a list", "---\n? [a, b]\n: x\n---\n", "",
     "<table>\n<thead>\n<tr>\n<th><ul>\n<li>a</li>\n<li>b</li>\n</ul>\n</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td>x</td>\n</tr>\n</tbody>\n</table>\n"},
    {"an alias shows its anchor's value", "---\nbase: &b [x]\ncopy: *b\n---\n", "",
     "<table>\n<thead>\n<tr>\n<th>base</th>\n<th>copy</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n"
     "<td><ul>\n<li>x</li>\n</ul>\n</td>\n<td><ul>\n<li>x</li>\n</ul>\n</td>\n"
     "</tr>\n</tbody>\n</table>\n"},
    {"CRLF lines, spaces and tabs after the fences", "--- \t\r\ntitle: Hi\r\n---  \r\n", "x\r\n",
     "<table>\n<thead>\n<tr>\n<th>title</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td>Hi</td>\n</tr>\n</tbody>\n</table>\n"},
    {"closing line at the end of the text", "---\na: b\n---", "",
     "<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n"
     "<tbody>\n<tr>\n<td>b</td>\n</tr>\n</tbody>\n</table>\n"},

    {"empty block", "---\n---\n", "# Title\n", ""},
    {"only a comment", "---\n# nothing here\n---\n", "", ""},
    {"null", "---\n~\n---\n", "", ""},
    {"empty mapping", "---\n{}\n---\n", "", ""},

    {"invalid YAML is code", "---\ntitle: [unclosed <b>\n---\n", "",
     "<pre><code class=\"language-yaml\">title: [unclosed &lt;b&gt;\n</code></pre>\n"},
    {"a scalar is code", "---\njust text\n---\n", "",
     "<pre><code class=\"language-yaml\">just text\n</code></pre>\n"},
    {"a sequence is code", "---\r\n- a\r\n- b\r\n---\r\n", "",
     "<pre><code class=\"language-yaml\">- a\r\n- b\r\n</code></pre>\n"},
    {"an alias inside its own anchor is code", "---\na: &a [*a]\n---\n", "",
     "<pre><code class=\"language-yaml\">a: &amp;a [*a]\n</code></pre>\n"},
    {"tokens after the mapping are code", "---\na: 1\n]\n---\n", "",
     "<pre><code class=\"language-yaml\">a: 1\n]\n</code></pre>\n"},
    {"a lone comma is code", "---\n,\n---\n", "",
     "<pre><code class=\"language-yaml\">,\n</code></pre>\n"},
    {"two documents are code", "---\na: 1\n...\nb: 2\n---\n", "",
     "<pre><code class=\"language-yaml\">a: 1\n...\nb: 2\n</code></pre>\n"},

    {"no closing line", "", "---\ntitle: x\n\n# Body\n", std::nullopt},
    {"only an opening line", "", "---", std::nullopt},
    {"not at the start", "", "\n---\na: b\n---\n", std::nullopt},
    {"indented opening line", "", " ---\na: b\n---\n", std::nullopt},
    {"text after the opening dashes", "", "--- a\nb: c\n---\n", std::nullopt},
    {"four dashes", "", "----\na: b\n----\n", std::nullopt},
    {"a carriage return alone ends no line", "", "---\ra: b\r---\r", std::nullopt},
};

TEST(FrontMatter, ShowsTheBlockAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<FrontMatter> found = front_matter(c.block + c.body);
        // Stops the test on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(found.has_value(), c.html.has_value());
        if (!found) continue;
        EXPECT_EQ(found->html, *c.html);
        // The length covers both fences and the closing line's break, if it has one, so the body
        // starts exactly at that offset.
        EXPECT_EQ(found->length, c.block.size());
    }
}

// Wraps x in `levels` lists under one key: for 2 the text is a: [[x]] between the fences. The
// mapping around them adds one more level of nesting.
std::string nested_lists(int levels) {
    return "---\na: " + std::string(static_cast<std::size_t>(levels), '[') + "x" +
           std::string(static_cast<std::size_t>(levels), ']') + "\n---\n";
}

// Tries both sides of the limit. If the limit were 10, 9 lists inside the mapping would make 10
// levels and still give a table, while 10 lists would make 11 and give code.
TEST(FrontMatter, NestingDeeperThanTheLimitIsCode) {
    // The top-level mapping is the first level.
    const std::optional<FrontMatter> deepest = front_matter(nested_lists(kFrontMatterDepth - 1));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest->html.starts_with("<table>\n"));

    // The first value is one level too many. The second is far beyond it, where reading by
    // unbounded recursion could run out of stack.
    for (const int levels : {kFrontMatterDepth, 100000}) {
        SCOPED_TRACE(levels);
        const std::optional<FrontMatter> too_deep = front_matter(nested_lists(levels));
        // Too deep a block is still front matter: it gives a result, shown as code, and does not
        // fall back to the body.
        ASSERT_TRUE(too_deep);
        EXPECT_TRUE(too_deep->html.starts_with("<pre><code class=\"language-yaml\">"));
    }
}

// The text itself is short and valid, so only the size of the expanded output can give it away.
// Nine levels of ten aliases make 10^9 copies of the first value.
TEST(FrontMatter, AliasesThatMultiplyShowAsCodeOfBoundedSize) {
    // Each level repeats the one before ten times: a billion "lol" at the last.
    std::string text = "---\nl0: &l0 lol\n";
    for (int level = 1; level <= 9; ++level) {
        // Each level refers only to the one before, so every alias points to an anchor already
        // defined: level 2 reads l2: &l2 [*l1, *l1, ...] with ten entries.
        const std::string previous = "*l" + std::to_string(level - 1);
        text += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [";
        for (int i = 0; i < 10; ++i) text += (i == 0 ? "" : ", ") + previous;
        text += "]\n";
    }
    text += "---\n";

    const std::optional<FrontMatter> found = front_matter(text);
    ASSERT_TRUE(found);
    // The whole block is taken although it is not shown as a table, so none of it is left over for
    // the body.
    EXPECT_EQ(found->length, text.size());
    // The code starts with the first line after the fence, with the anchor's ampersand escaped, so
    // the source is shown and not its expansion.
    EXPECT_TRUE(found->html.starts_with("<pre><code class=\"language-yaml\">l0: &amp;l0 lol\n"));
    // Escaping and the surrounding tags make the output somewhat longer than the input. Twice the
    // input leaves room for that, yet fails as soon as aliases are expanded level by level.
    EXPECT_LT(found->html.size(), 2 * text.size());
}

}  // namespace
}  // namespace ov
