/*
 * Checks how the user's data folder is worked out from two optional environment values and an
 * application id. The values are passed in as arguments, so the cases neither read nor change the
 * real environment.
 */
#include <gtest/gtest.h>

#include "host/persistence/data_folder.hpp"

namespace ov {
namespace {

// An unset, empty or relative value counts as absent: "relative/cfg" falls back to the home
// folder, and with a relative home too there is no folder.
TEST(UserDataFolder, FollowsXdgConfigHomeThenHome) {
    const struct {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<std::string> folder;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/cz.example.Viewer"},
        {"/cfg/", "/home/u", "/cfg/cz.example.Viewer"},
        {std::nullopt, "/home/u", "/home/u/.config/cz.example.Viewer"},
        {"", "/home/u", "/home/u/.config/cz.example.Viewer"},
        {"relative/cfg", "/home/u", "/home/u/.config/cz.example.Viewer"},
        {"/cfg", std::nullopt, "/cfg/cz.example.Viewer"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
        {"relative", "relative-home", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto folder = user_data_folder({c.xdg, c.home}, "cz.example.Viewer");
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, c.folder)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace ov
