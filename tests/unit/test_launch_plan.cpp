/*
 * Checks how a launch's arguments decide two things: whether it may hand its files to a running
 * viewer, and which files those are.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/launch_plan.hpp"

namespace ov {
namespace {

const std::string kNotes = std::string(OV_FIXTURES) + "/e2e/notes.md";

TEST(LaunchPlan, AutomationOnlyBeforeTheEndOfOptions) {
    struct Case {
        std::vector<std::string> arguments;
        bool automation;
    };
    const Case cases[] = {
        {{}, false},
        {{"--automation"}, true},
        {{kNotes, "--automation"}, true},
        {{"--", "--automation"}, false},
        {{"--automationx"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(automation_requested(c.arguments), c.automation) << ::testing::PrintToString(c.arguments);
        // Automation and handing over exclude each other, so one column of the table checks both
        // functions.
        EXPECT_EQ(plan_launch(c.arguments).may_hand_over, !c.automation);
    }
}

TEST(LaunchPlan, HandsOverTheArgumentsThatNameFilesInOrder) {
    // The missing file is dropped, the URI becomes a path, and the repeated document stays twice:
    // four arguments give two files.
    const std::vector<std::string> arguments = {"--", "/no/such/file.md", kNotes, "file://" + kNotes};
    EXPECT_EQ(plan_launch(arguments).files,
              (std::vector<std::string>{kNotes, kNotes}));
}

}  // namespace
}  // namespace ov
