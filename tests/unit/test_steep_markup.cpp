// Openers the old parser would look past again and again are written as the text they show:
// the HTML stays the same, and what is left as written is what can still be markup.
#include "host/markdown/steep_markup.hpp"

#include <cmark-gfm.h>
#include <gtest/gtest.h>

#include <string>

#include "host/markdown/cmark_handles.hpp"

namespace ov {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; i++) text += piece;
    return text;
}

std::string cmark_html(const std::string& text) {
    return take_cmark_string(cmark_markdown_to_html(text.data(), text.size(), CMARK_OPT_UNSAFE));
}

struct Case {
    const char* name;
    std::string text;
    std::string defused;  // empty: left as written
};

TEST(SteepMarkup, DefusesOnlyOpenersThatCannotClose) {
    const std::size_t many = kSteepOpeners + 10;
    const Case cases[] = {
        {"a few openers", repeated("a <? ", kSteepOpeners - 1), ""},
        {"unclosed processing instructions", repeated("a <?", many), repeated("a &lt;?", many)},
        {"one that closes later stays", repeated("a <?", many) + " ?>", ""},
        {"declarations and CDATA", repeated("a <!A ", many) + repeated("b <![CDATA[", many),
         // "![" there opens an image too, which never closes.
         repeated("a &lt;!A ", many) + repeated("b &lt;&#33;[CDATA[", many)},
        {"in a code span", "`" + repeated("<?", many) + "`", ""},
        {"in fenced code", "```\n" + repeated("<?\n", many) + "```\n", ""},
        {"at a line's start, where raw HTML may begin", repeated("<?\n", many), ""},
        {"each paragraph on its own", repeated("a <?", many) + "\n\nb ?>", repeated("a &lt;?", many) + "\n\nb ?>"},
        {"image openers left open", repeated("![[]()", many), repeated("&#33;[[]()", many)},
        {"images that close stay", repeated("![a](b) ", many), ""},
        {"a row wider than the widest table", "|" + repeated(" x |", kMaxTableCells + 2),
         "|" + repeated(" x |", kMaxTableCells) + repeated(" x \\|", 2)},
        {"a table as wide as may be", "|" + repeated(" x |", kMaxTableCells), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> defused = defuse_steep_markup(c.text);
        if (c.defused.empty()) {
            EXPECT_FALSE(defused.has_value());
            continue;
        }
        ASSERT_TRUE(defused.has_value());
        EXPECT_EQ(*defused, c.defused);
        // The parser shows the defused openers as it showed them before.
        if (c.text.find('|') == std::string::npos) {
            EXPECT_EQ(cmark_html(*defused), cmark_html(c.text));
        }
    }
}

}  // namespace
}  // namespace ov
