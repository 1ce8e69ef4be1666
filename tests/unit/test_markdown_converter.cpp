// Markdown to HTML as GitHub shows it: cmark-gfm's output, GitHub's own passes on top, and
// a long text's parts.
#include "host/markdown/markdown_converter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/markdown/math.hpp"

namespace ov {
namespace {

std::string html_of(std::string_view text) {
    std::string html;
    // Parts are joined with nothing between them, so the expected HTML has to account for every
    // line break itself.
    for (const HtmlPart& part : convert_markdown(text)) html += part.html;
    return html;
}

struct Case {
    const char* name;
    const char* markdown;
    const char* html;
};

// The comparison is exact, down to line breaks. The tag filter changes only the opening bracket,
// so <style> becomes &lt;style> with its closing bracket kept. ICON marks where without_icons has
// cut out a drawing. In the price row the second dollar follows a space and precedes a digit, so
// it cannot close a formula. An alert needs its marker alone on the line, some content after it
// and a place at the top level; otherwise it stays an ordinary quote.
const Case kCases[] = {
    // What the page's former converter got wrong, as GitHub shows it.
    {"byte-order mark", "\xEF\xBB\xBF# Title\n", "<h1>Title</h1>\n"},
    {"lone backtick in link text", "[a ` b](u)\n", "<p><a href=\"u\">a ` b</a></p>\n"},
    {"version string is no address", "flow@0.114.0\n", "<p>flow@0.114.0</p>\n"},
    {"www in angle brackets", "<www.example.org>\n", "<p>&lt;www.example.org&gt;</p>\n"},
    {"footnote continuation line", "A[^1]\n\n[^1]: first\nsecond\n",
     "<p>A<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\" data-footnote-ref>1</a></sup></p>\n"
     "<section class=\"footnotes\" data-footnotes>\n<ol>\n<li id=\"fn-1\">\n<p>first\nsecond "
     "<a href=\"#fnref-1\" class=\"footnote-backref\" data-footnote-backref aria-label=\"Zpět k odkazu\">↩</a></p>\n"
     "</li>\n</ol>\n</section>\n"},
    // The tag filter: what would restyle or swallow the page shows as text.
    {"style element", "Put CSS in a <style> element.\n", "<p>Put CSS in a &lt;style> element.</p>\n"},
    {"title, textarea, plaintext", "<title>t</title> <textarea>x</textarea>\n\n<plaintext>\n",
     "&lt;title>t&lt;/title> &lt;textarea>x&lt;/textarea>\n&lt;plaintext>\n"},
    {"other raw HTML kept", "<details><summary>S</summary>\n\nbody\n</details>\n",
     "<details><summary>S</summary>\n<p>body</p>\n</details>\n"},
    // Math.
    {"inline math", "Area $a^2$ here\n", "<p>Area <span class=\"math math-inline\">a^2</span> here</p>\n"},
    {"no math across a code span", "If $2 is empty, `a=$((b+1))` and `c` apply.\n",
     "<p>If $2 is empty, <code>a=$((b+1))</code> and <code>c</code> apply.</p>\n"},
    {"no math inside a code span", "`$x$`\n", "<p><code>$x$</code></p>\n"},
    {"prices stay text", "$5 and $6\n", "<p>$5 and $6</p>\n"},
    {"escaped dollar", "\\$x$ and y\n", "<p>$x$ and y</p>\n"},
    {"emphasis marks inside a formula", "$a*b*c$\n", "<p><span class=\"math math-inline\">a*b*c</span></p>\n"},
    {"backtick form", "$`\\sqrt{2}`$\n", "<p><span class=\"math math-inline\">\\sqrt{2}</span></p>\n"},
    {"display block", "$$\nx < y\n$$\n", "<div class=\"math math-display\">x &lt; y</div>\n"},
    {"display in text", "so $$x$$ holds\n", "<p>so <span class=\"math math-display\">x</span> holds</p>\n"},
    {"math fence", "```math\na+b\n```\n", "<div class=\"math math-display\">a+b</div>\n"},
    {"no math across a link's end", "the [$http service](https://a.org/$http) here\n",
     "<p>the <a href=\"https://a.org/$http\">$http service</a> here</p>\n"},
    {"no math in raw code", "<code>(${a}) and ${b}</code> $x$\n",
     "<p><code>(${a}) and ${b}</code> <span class=\"math math-inline\">x</span></p>\n"},
    {"math in a list item", "- $$\n  y\n  $$\n", "<ul>\n<li>\n<div class=\"math math-display\">y</div>\n</li>\n</ul>\n"},
    // Emoji shortcodes.
    {"shortcodes", ":rocket: :+1: :white_check_mark: :nonsense:\n", "<p>🚀 👍 ✅ :nonsense:</p>\n"},
    {"no shortcodes in code", "`:rocket:`\n\n    :rocket:\n",
     "<p><code>:rocket:</code></p>\n<pre><code>:rocket:\n</code></pre>\n"},
    // Alerts: top level only, marker alone on its line, any letter case.
    {"lower-case alert", "> [!note]\n> Read this.\n",
     "<div class=\"markdown-alert markdown-alert-note\">\n<p class=\"markdown-alert-title\">ICON"
     "Poznámka</p>\n<p>Read this.</p>\n</div>\n"},
    {"alert with blocks", "> [!CAUTION]\n>\n> - one\n",
     "<div class=\"markdown-alert markdown-alert-caution\">\n<p class=\"markdown-alert-title\">ICON"
     "Pozor</p>\n<ul>\n<li>one</li>\n</ul>\n</div>\n"},
    {"title on the marker's line", "> [!NOTE] Title\n> x\n", "<blockquote>\n<p>[!NOTE] Title\nx</p>\n</blockquote>\n"},
    {"alert in a list item", "- > [!TIP]\n  > x\n",
     "<ul>\n<li>\n<blockquote>\n<p>[!TIP]\nx</p>\n</blockquote>\n</li>\n</ul>\n"},
    {"unknown kind", "> [!INFO]\n> x\n", "<blockquote>\n<p>[!INFO]\nx</p>\n</blockquote>\n"},
    {"marker alone", "> [!NOTE]\n", "<blockquote>\n<p>[!NOTE]</p>\n</blockquote>\n"},
    // Front matter.
    {"front matter", "---\ntitle: A <b>\ntags: [x, y]\n---\n# H\n",
     "<table>\n<thead>\n<tr>\n<th>title</th>\n<th>tags</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n"
     "<td>A &lt;b&gt;</td>\n<td><ul>\n<li>x</li>\n<li>y</li>\n</ul>\n</td>\n</tr>\n</tbody>\n</table>\n<h1>H</h1>\n"},
    {"front matter that is no YAML", "---\n: [\n---\n",
     "<pre><code class=\"language-yaml\">: [\n</code></pre>\n"},
    {"a rule later is no front matter", "Text\n\n---\na: b\n---\n", "<p>Text</p>\n<hr />\n<h2>a: b</h2>\n"},
};

// The icons are long and not what these cases are about.
std::string without_icons(std::string html) {
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at)) {
        // The closing tag is 6 characters long, so the replaced span runs from the start of <svg
        // to just past </svg>. The search goes on from the same position, where ICON now stands,
        // so the loop moves forward. It relies on each icon being closed.
        html.replace(at, html.find("</svg>", at) + 6 - at, "ICON");
    }
    return html;
}

TEST(MarkdownConverter, ShowsWhatGithubShows) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(without_icons(html_of(c.markdown)), c.html);
    }
}

TEST(MarkdownConverter, AShortTextIsOnePartWithItsDepth) {
    const auto parts = convert_markdown("> > quoted *deep*\n");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].html, "<blockquote>\n<blockquote>\n<p>quoted <em>deep</em></p>\n</blockquote>\n</blockquote>\n");
    // Depth counts nested elements, inline ones included: two quotes, a paragraph and the emphasis
    // make 4.
    EXPECT_EQ(parts[0].depth, 4);
    // Even an empty text gives one part, so a caller can count on having a first one.
    EXPECT_EQ(convert_markdown("").size(), 1u);
}

// Over a mebibyte: parts of whole blocks, the passes as in a short text, the footnotes last,
// a long table as tables of kTablePartRows rows under its header.
TEST(MarkdownConverter, ALongTextComesInPartsOfWholeBlocks) {
    // The alert at the very top refers to a note defined on the last lines, so the reference has
    // to resolve across the whole text, not within one part.
    std::string text = "> [!WARNING]\n> Careful[^n].\n\n| h | i |\n|---|---|\n";
    // Five rows more than two full tables, so the split must give two full tables and a short
    // third one.
    for (std::size_t row = 0; row < 2 * kTablePartRows + 5; row++) text += "| a | b |\n";
    text += "\n";
    const std::string paragraph = "Some text of a long document, written over and over. :rocket:\n\n";
    while (text.size() <= kSplitAboveChars) text += paragraph;
    text += "[^n]: A note\nthat goes on.\n";
    const auto parts = convert_markdown(text);
    ASSERT_GT(parts.size(), 8u);
    std::string joined;
    for (const HtmlPart& part : parts) {
        // A part ends after a closed tag and its line break, not in the middle of a paragraph.
        EXPECT_TRUE(part.html.ends_with(">\n"));
        // Blocks stay whole, so a part may exceed kPartChars by a little; twice the source length
        // of a paragraph is the allowance.
        EXPECT_LE(part.html.size(), kPartChars + paragraph.size() * 2);
        joined += part.html;
    }
    EXPECT_TRUE(joined.starts_with("<div class=\"markdown-alert markdown-alert-warning\">"));
    std::size_t tables = 0;
    // The first search also demands a header right after the table tag. Later ones start one
    // character on, so the same table is not counted twice.
    for (std::size_t at = joined.find("<table>\n<thead>"); at != std::string::npos; at = joined.find("<table>", at + 1)) {
        tables++;
    }
    EXPECT_EQ(tables, 3u);
    EXPECT_NE(joined.find("🚀"), std::string::npos);
    EXPECT_TRUE(joined.ends_with("</section>\n"));
    EXPECT_NE(joined.find("A note\nthat goes on."), std::string::npos);
    // The first and last section tags are the same one: the footnotes appear once, not once for
    // each part.
    EXPECT_EQ(joined.find("<section"), joined.rfind("<section"));
}

struct MathCase {
    const char* text;
    bool found;
    // Rows that expect no formula leave out the last two fields, which are not compared for them.
    const char* tex = "";
    bool display = false;
};

TEST(InlineMath, FindsFormulasByTheDollarRules) {
    // A formula may not begin or end with a space, and its closing dollar may not be followed by a
    // digit, so $x$5 is text. An escaped dollar does not close it. Between double dollars a single
    // one is content and the outer spaces are trimmed: "$$ a $ b $$" gives "a $ b". In the
    // backtick form the closing run must match the opening one, so two backticks may enclose a
    // single one.
    const MathCase cases[] = {
        {"$x$", true, "x"},
        {"$x$5", false},
        {"$ x$", false},
        {"$x $", false},
        {"$x\\$y$", true, "x\\$y"},
        {"$$ a $ b $$", true, "a $ b", true},
        {"$$  $$", false},
        {"$a`b$", false},
        {"$`a`$", true, "a"},
        {"$``a`b``$", true, "a`b"},
        {"$`a", false},
        {"$", false},
        {"$$", false},
    };
    for (const MathCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto found = inline_math_at(c.text, 0);
        ASSERT_EQ(found.has_value(), c.found);
        // A row that rightly finds nothing has no formula to compare, and reading one would be
        // invalid.
        if (!found) continue;
        EXPECT_EQ(found->tex, c.tex);
        EXPECT_EQ(found->display, c.display);
        // The end lies just past the closing dollar, 3 for "$x$". Every formula in the table fills
        // its whole text, so the end equals the text's length.
        EXPECT_EQ(found->end, std::string_view(c.text).size());
    }
}

}  // namespace
}  // namespace ov
