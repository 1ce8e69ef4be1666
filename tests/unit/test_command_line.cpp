/*
 * Checks how the arguments decide whether the program answers on the terminal and ends, or goes on
 * to the viewer. early_exit gives no value when the viewer should start, otherwise a status with
 * the text for standard output and standard error. A table leads it through files, options and
 * mistakes; the other tests pin the whole error text and the step that drops the program name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/command_line.hpp"

namespace ov {
namespace {

struct Case {
    std::vector<std::string> arguments;
    std::optional<int> status;  // none: the viewer starts
    std::string out;            // expected start of standard output
    std::string err;            // expected start of standard error
};

TEST(CommandLine, AnswersOptionsAndLeavesFilesToTheViewer) {
    // Arguments are judged in order: --bogus before --help ends with status 2. A lone "-" counts
    // as a file, as does "--help" after "--". Whether missing.md exists is not checked at this
    // stage.
    const std::vector<Case> cases = {
        {{}, std::nullopt, "", ""},
        {{"notes.md"}, std::nullopt, "", ""},
        {{"missing.md"}, std::nullopt, "", ""},
        {{"--automation", "notes.md"}, std::nullopt, "", ""},
        {{"-"}, std::nullopt, "", ""},
        {{"--", "-dash.md"}, std::nullopt, "", ""},
        {{"--", "--help"}, std::nullopt, "", ""},
        {{"--help"}, 0, "Usage: ov-md-viewer [OPTION]... [FILE]\n", ""},
        {{"-h"}, 0, "Usage: ov-md-viewer", ""},
        {{"notes.md", "--help"}, 0, "Usage: ov-md-viewer", ""},
        {{"--version"}, 0, "ov-md-viewer 0.1.3\n", ""},
        {{"--bogus"}, 2, "", "ov-md-viewer: unknown option '--bogus'\nUsage: ov-md-viewer"},
        {{"-dash.md"}, 2, "", "ov-md-viewer: unknown option '-dash.md'\nUsage:"},
        {{"--help=x"}, 2, "", "ov-md-viewer: unknown option '--help=x'\n"},
        {{"--bogus", "--help"}, 2, "", "ov-md-viewer: unknown option '--bogus'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const auto exit = early_exit(c.arguments);
        ASSERT_EQ(exit.has_value(), c.status.has_value());
        if (!exit) continue;
        EXPECT_EQ(exit->status, *c.status);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(exit->out.rfind(c.out, 0), 0u) << exit->out;
        EXPECT_EQ(exit->err.rfind(c.err, 0), 0u) << exit->err;
        // An empty prefix matches any text, so without these two checks unexpected output would
        // pass.
        EXPECT_EQ(exit->out.empty(), c.out.empty());
        EXPECT_EQ(exit->err.empty(), c.err.empty());
    }
}

TEST(CommandLine, TheErrorIsOneLineBeforeTheFullUsage) {
    const auto exit = early_exit(std::vector<std::string>{"-x"});
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->err, "ov-md-viewer: unknown option '-x'\n" + usage_text());
}

TEST(CommandLine, ArgumentsLeaveOutTheProgramName) {
    const char* argv[] = {"ov-md-viewer", "--", "a b.md"};
    EXPECT_EQ(command_line_arguments(3, argv), (std::vector<std::string>{"--", "a b.md"}));
    // A count of zero gives an empty list, although there is no program name to skip.
    EXPECT_TRUE(command_line_arguments(0, argv).empty());
}

}  // namespace
}  // namespace ov
