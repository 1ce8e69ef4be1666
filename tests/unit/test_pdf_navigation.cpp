// Finding the document's headings and links in the engine's PDF and planning what the PDF
// gets: pure decisions over words laid out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pdf/navigation.hpp"
#include "host/pdf/navigation_plan.hpp"
#include "host/pdf/text_locator.hpp"

namespace ov::pdf {
namespace {

// The distance from the top of one line to the top of the next: lines start at 10, 30, 50 and so
// on, measured from the page's top.
constexpr double kLine = 20;

// A page of 100 × 400 points; each line's words go left to right, 10 points per letter.
PageText page_of(const std::vector<std::vector<std::string>>& lines) {
    PageText page{100, 400, {}};
    double top = 10;
    for (const auto& line : lines) {
        double left = 0;
        for (const std::string& word : line) {
            // The size counts bytes, so the words laid out here should be ASCII to get 10 points
            // per letter.
            const double right = left + 10.0 * static_cast<double>(word.size());
            page.words.push_back({word, {left, top, right, top + 12}});
            // A gap of 5 points between words. "see here and here" therefore lies at 0 to 30, 35
            // to 75, 80 to 110 and 115 to 155; the page width of 100 does not clip it.
            left = right + 5;
        }
        top += kLine;
    }
    return page;
}

// Shared by the locator test and the plan test, so moving or resizing a word here changes the
// boxes expected in both.
const std::vector<PageText> kPages = {
    page_of({{"Intro"}, {"see", "here", "and", "here"}, {"a", "long", "https://exam"}}),
    page_of({{"ple.com/x", "then", "Usage"}, {"Setup", "guide"}, {"Install", "the", "tool"}}),
};

TEST(TextLocator, FindsEachMarkInOrderByItsTextAndWhatPrecedesIt) {
    struct Case {
        const char* what;
        const char* text;
        const char* before;
        std::vector<LineBox> lines;  // empty: not found
    };
    // Searched in this order, each from where the last one found ended.
    const std::vector<Case> cases = {
        {"a heading", "Intro", "", {{0, {0, 10, 50, 22}}}},
        {"the second of two same texts, told by what precedes it", "here", "see here and",
         {{0, {115, 30, 155, 42}}}},
        {"a text not in the PDF leaves the search where it was", "Missing", "", {}},
        {"a word broken over a page's end: a box on each page", "https://example.com/x", "a long",
         {{0, {60, 50, 180, 62}}, {1, {0, 10, 90, 22}}}},
        {"a text running over two lines: a box for each", "Usage Setup", "then",
         {{1, {140, 10, 190, 22}}, {1, {0, 30, 50, 42}}}},
        {"white space in the page's text does not count", "Install  the\ntool", "", {{1, {0, 50, 150, 62}}}},
        {"nothing is found behind the last find", "Intro", "", {}},
    };
    // One locator serves all the cases, because it remembers where the last find ended. Reordering
    // the cases would change their results: the final "Intro" is missing only because the search
    // has already passed it.
    TextLocator locator(kPages);
    for (const Case& c : cases) {
        const std::optional<Placement> found = locator.find(c.text, c.before);
        if (c.lines.empty()) {
            EXPECT_FALSE(found.has_value()) << c.what;
        } else {
            ASSERT_TRUE(found.has_value()) << c.what;
            // Words on one line merge into one box. "Install the tool" covers 0 to 70, 75 to 105
            // and 110 to 150, which gives a single box from 0 to 150.
            EXPECT_EQ(found->lines, c.lines) << c.what;
        }
    }
}

TEST(TextLocator, LeavesOutWhiteSpaceSoftHyphensAndZeroWidthCharacters) {
    // The escapes are a no-break space, a soft hyphen, a zero-width space and an em space. Each
    // takes exactly four hex digits, so the e, f, g and h after them are ordinary letters.
    EXPECT_EQ(letters_only("a b\tc\nd\u00a0e\u00adf\u200bg\u2003h"), "abcdefgh");
    EXPECT_EQ(letters_only("Žluťoučký kůň"), "Žluťoučkýkůň");
    EXPECT_EQ(letters_only("\uFB01eld \uFB02ow"), "fieldflow");  // ligatures as the PDF's text keeps them
}

TEST(OutlineNesting, NestsEachEntryInTheNearestEarlierEntryOfALowerLevel) {
    struct Case {
        std::vector<int> levels;
        // Positions in the same list, with -1 for an entry at the top level.
        std::vector<int> parents;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 2, 1}, {-1, 0, 1, 0, -1}},
        {{2, 2, 1, 3}, {-1, -1, -1, 2}},
        {{3, 1, 2, 6, 4}, {-1, -1, 1, 2, 2}},  // skipped levels nest where they can
    };
    for (const Case& c : cases) {
        std::vector<OutlineEntry> outline;
        for (int level : c.levels) outline.push_back({"", level, {}, -1});
        // Fills in the parents in place. With levels 3, 1, 2, 6, 4 the last entry passes over the
        // 6, which is not lower than 4, and lands under the 2 at position 2.
        nest_outline(outline);
        std::vector<int> parents;
        for (const OutlineEntry& entry : outline) parents.push_back(entry.parent);
        EXPECT_EQ(parents, c.parents);
    }
}

TEST(NavigationPlan, PlacesHeadingsAndLinksInPdfUnitsAndDropsWhatWasNotFound) {
    const Navigation navigation{
        "Guide",
        {
            {"Intro", "", 1, "", -1},
            {"here", "see", 0, "https://example.com/", -1},
            {"Missing heading", "", 2, "", -1},
            {"here", "and", 0, "", 0},  // to the heading "Intro"
            {"Usage", "", 0, "", 1},    // to the heading that was not found: left out
            {"Setup guide", "", 2, "", -1},
        }};
    // The missing heading still counts when links name headings by number. The "Usage" link points
    // to heading 1, which was not found, so it is dropped and does not slip to "Setup guide".
    const NavigationPlan plan = plan_navigation(kPages, navigation);
    EXPECT_EQ(plan.title, "Guide");
    // Heights turn from the page's top to its foot: "Intro" starts 10 below the top of a 400-point
    // page, and 6 points of room above it give 396. "Setup guide" has level 2 and nests under
    // "Intro" at position 0.
    const std::vector<OutlineEntry> outline = {
        {"Intro", 1, {0, 400 - 10 + 6}, -1},
        {"Setup guide", 2, {1, 400 - 30 + 6}, 0},
    };
    EXPECT_EQ(plan.outline, outline);
    // Link areas get no extra room: a box from 30 to 42 below the top becomes 358 to 370 from the
    // foot. The inner link carries the same destination as the outline entry of "Intro".
    const std::vector<LinkArea> links = {
        {0, 35, 400 - 42, 75, 400 - 30, "https://example.com/", std::nullopt},
        {0, 115, 400 - 42, 155, 400 - 30, "", Destination{0, 400 - 10 + 6}},
    };
    EXPECT_EQ(plan.links, links);
}

TEST(NavigationFromJson, KeepsTheThreeKindsOfMarkAndOnlyAddressesTheViewerWouldOpen) {
    const Json value = {
        {"title", "Notes"},
        {"marks",
         {
             {{"text", "Intro"}, {"level", 1}},
             {{"text", "web"}, {"before", "a"}, {"uri", "https://example.com/"}},
             {{"text", "mail"}, {"uri", "mailto:a@example.com?attach=/etc/passwd"}},
             {{"text", "back"}, {"heading", 0}},
             {{"text", "script"}, {"uri", "javascript:alert(1)"}},
             {{"text", "local"}, {"uri", "file:///etc/passwd"}},
             {{"text", "too deep"}, {"level", 7}},
             {{"text", "nothing"}},
             "not an object",
         }},
    };
    const std::optional<Navigation> navigation = navigation_from_json(value);
    ASSERT_TRUE(navigation.has_value());
    EXPECT_EQ(navigation->title, "Notes");
    std::vector<std::string> kept;
    for (const NavigationMark& mark : navigation->marks) kept.push_back(mark.text + "|" + mark.uri);
    // Marks that do not qualify are left out one by one without spoiling the others. The mail
    // address is kept but loses everything from its question mark on.
    EXPECT_EQ(kept, (std::vector<std::string>{"Intro|", "web|https://example.com/", "mail|mailto:a@example.com", "back|"}));
    EXPECT_EQ(navigation->marks[3].heading, 0);
    // A value that is not an object gives no navigation at all, unlike a bad mark inside an
    // object.
    EXPECT_FALSE(navigation_from_json(Json()).has_value());
    EXPECT_FALSE(navigation_from_json(Json::array()).has_value());
}

}  // namespace
}  // namespace ov::pdf
