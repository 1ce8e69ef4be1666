#include "host/markdown/emoji_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ov {
namespace {

struct Case {
    std::string name;
    std::optional<std::string_view> emoji;
};

const Case kCases[] = {
    {"rocket", "🚀"},
    {"+1", "👍"},  // first in the table's order
    {"-1", "👎"},
    {"white_check_mark", "✅"},
    {"heart", "❤️"},  // with its variation selector
    {"hash", "#️⃣"},  // ASCII and escapes in one literal
    {"czech_republic", "🇨🇿"},
    {"1st_place_medal", "🥇"},
    {"zzz", "💤"},  // last in the table's order
    {"not_an_emoji", std::nullopt},
    {"", std::nullopt},
    {":rocket:", std::nullopt},
    {"rocket:", std::nullopt},
    {"rocke", std::nullopt},  // only the start of a name
    {"Rocket", std::nullopt},
    {"rocket ", std::nullopt},
    {std::string(kLongestShortcodeName + 1, 'a'), std::nullopt},
};

TEST(EmojiNames, ShortcodesAsGitHubNamesThem) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(emoji_for_shortcode(c.name), c.emoji);
    }
}

}  // namespace
}  // namespace ov
