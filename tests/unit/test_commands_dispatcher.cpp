// The command dispatcher: names, argument decoding, and when each command answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/commands/dispatcher.hpp"
#include "test_bridge_fakes.hpp"
#include "test_commands_support.hpp"

namespace ov {
namespace {

using test::AnswerLog;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

// One dispatch and its single answer; value or error is compared in full, depending on ok.
struct DispatchCase {
    const char* name;
    Json args;
    bool ok;
    Json value;         // when ok
    std::string error;  // when not ok
};

class Dispatcher : public ::testing::Test {
  protected:
    test::TempDir dir;
    OpenedFile opened;
    // Unlike the strict mock of the router tests, this one lets calls without an expectation pass
    // silently.
    NiceMock<test::MockShellWindow> window;
    // Only the arguments, the stored path and the window are given. The callbacks that follow stay
    // empty, so converting Markdown and revealing a folder end in an error here.
    CommandContext context{{}, opened, window};
};

TEST_F(Dispatcher, RunsEachCommandOrRejectsItsArguments) {
    const std::string doc = dir.write("doc.md", "# Hi\n");
    // Sets what print_page returns without demanding that it be called.
    ON_CALL(window, print_page()).WillByDefault(Return(Status()));
    // An absent key, a null and a number each have their own wording, and the message names both
    // the argument and the command. In follow_link, "doc.md#x" is resolved beside the document in
    // from and split into path and fragment. A target that does not exist is still a successful
    // answer, with the action notice, so the page can show it; only bad arguments or a failed
    // reveal count as errors.
    const DispatchCase cases[] = {
        {"get_cli_file", Json::object(), true, nullptr, ""},
        {"read_md_file", {{"path", doc}}, true, "# Hi\n", ""},
        {"read_file_base64", {{"path", doc}}, true, "IyBIaQo=", ""},
        {"print_page", Json::object(), true, nullptr, ""},
        {"convert_markdown", {{"text", 1}}, false, nullptr,
         "invalid args `text` for command `convert_markdown`: invalid type: integer `1`, "
         "expected a string"},
        // A host without a converter says so instead of leaving the page waiting.
        {"convert_markdown", {{"text", "# Hi"}}, false, nullptr, "Převaděč markdownu není k dispozici."},
        {"read_md_file", Json::object(), false, nullptr,
         "invalid args `path` for command `read_md_file`: command read_md_file missing "
         "required key path"},
        {"read_file_base64",
         {{"path", 5}},
         false,
         nullptr,
         "invalid args `path` for command `read_file_base64`: invalid type: integer `5`, "
         "expected a string"},
        {"read_md_file",
         {{"path", nullptr}},
         false,
         nullptr,
         "invalid args `path` for command `read_md_file`: invalid type: null, expected a "
         "string"},
        {"export_pdf", Json::object(), false, nullptr,
         "invalid args `path` for command `export_pdf`: command export_pdf missing required "
         "key path"},
        {"follow_link",
         {{"from", doc}, {"href", "doc.md#x"}},
         true,
         {{"action", "show"}, {"path", doc}, {"fragment", "x"}},
         ""},
        {"follow_link",
         {{"from", doc}, {"href", "gone.md"}},
         true,
         {{"action", "notice"}, {"reason", "missing"}, {"name", "gone.md"}},
         ""},
        {"follow_link", {{"from", doc}}, false, nullptr,
         "invalid args `href` for command `follow_link`: command follow_link missing required "
         "key href"},
        // Without a file manager the host cannot reveal: the page hears why.
        {"follow_link", {{"from", doc}, {"href", "./"}}, false, nullptr, "cannot reveal " + dir.path()},
    };
    // The export case lacks its path, so it has to end at the argument check and never reach the
    // window.
    EXPECT_CALL(window, export_pdf(_, _, _)).Times(0);
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args.dump());
        AnswerLog log;
        // True means that the name was known, even when the command then answers with an error.
        ASSERT_TRUE(dispatch_command(c.name, c.args, context, log.reply()));
        ASSERT_EQ(log.answers.size(), 1u);
        const Answer& answer = log.answers.front();
        ASSERT_EQ(answer.ok(), c.ok) << answer.error().text;
        if (c.ok) {
            EXPECT_EQ(answer.value(), c.value);
        } else {
            EXPECT_EQ(answer.error().text, c.error);
        }
    }
}

// False comes without an answer, so the caller still owes the page one. Dotted window operations
// are not commands and are turned down in the same way.
TEST_F(Dispatcher, UnknownNameIsNotHandledAndNotAnswered) {
    AnswerLog log;
    EXPECT_FALSE(dispatch_command("open_file", Json::object(), context, log.reply()));
    EXPECT_FALSE(dispatch_command("window.set_title", Json::object(), context, log.reply()));
    EXPECT_TRUE(log.answers.empty());
}

TEST_F(Dispatcher, GetCliFileUsesTheContextArgumentsAndStoredPath) {
    const std::string doc = dir.write("doc.md", "x");
    // Shares the stored path with the fixture's context and differs only in its arguments.
    // "--flag" names no file, so the search moves on to doc.
    CommandContext with_argument{{"--flag", doc}, opened, window};
    opened.replace("/stored.md");
    AnswerLog log;
    dispatch_command("get_cli_file", Json::object(), with_argument, log.reply());
    // The first call was answered from the arguments and left the stored path alone; this one
    // takes it, and the third finds nothing.
    dispatch_command("get_cli_file", Json::object(), context, log.reply());
    dispatch_command("get_cli_file", Json::object(), context, log.reply());
    ASSERT_EQ(log.answers.size(), 3u);
    EXPECT_EQ(log.answers[0].value(), doc);
    EXPECT_EQ(log.answers[1].value(), "/stored.md");
    EXPECT_EQ(log.answers[2].value(), nullptr);
}

TEST_F(Dispatcher, ConvertMarkdownRepliesWhenTheConverterHasConverted) {
    std::vector<std::pair<std::string, Reply>> asked;
    // The converter is the sixth member, so the two before it are passed empty. This one only
    // keeps the text and the reply, which lets the test decide when the conversion ends.
    CommandContext converting{{}, opened, window, {}, {}, [&](std::string text, Reply reply) {
                                  asked.emplace_back(std::move(text), std::move(reply));
                              }};
    AnswerLog log;
    ASSERT_TRUE(dispatch_command("convert_markdown", {{"text", "# Hi\n"}}, converting, log.reply()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "# Hi\n");
    EXPECT_TRUE(log.answers.empty());
    // Running the kept reply is what produces the answer; the converter's value is passed on as it
    // is.
    asked[0].second(Answer(Json::array()));
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].value(), Json::array());
}

TEST_F(Dispatcher, TellsWhichDocumentsTheMarkdownReaderRead) {
    const std::string doc = dir.write("doc.md", "# Hi\n");
    std::vector<std::string> read;
    // The fourth member is told the path of each document that was read.
    CommandContext watching{{}, opened, window, [&read](const std::string& path) { read.push_back(path); }};
    AnswerLog log;
    // One readable file, one that is missing and one folder: the last two fail, so they must not
    // be reported.
    for (const std::string& path : {doc, dir.path() + "/missing.md", dir.path()}) {
        dispatch_command("read_md_file", {{"path", path}}, watching, log.reply());
    }
    dispatch_command("read_file_base64", {{"path", doc}}, watching, log.reply());
    // A single entry: neither the failed reads nor the Base64 read of the same file is reported.
    EXPECT_EQ(read, std::vector<std::string>{doc});
}

TEST_F(Dispatcher, PrintPagePassesTheWindowsErrorText) {
    // The window's text must reach the page as it is, without the command name or a path in front.
    EXPECT_CALL(window, print_page())
        .WillOnce(Return(Status(Error{ErrorKind::io, "the window is gone"})));
    AnswerLog log;
    dispatch_command("print_page", Json::object(), context, log.reply());
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].error().text, "the window is gone");
}

#ifndef __APPLE__
TEST_F(Dispatcher, ExportPdfAnswersOnlyWhenTheWindowReportsBack) {
    // Both callbacks are kept, so two exports to the same path are pending at the same time and
    // each must later answer its own call.
    std::vector<std::function<void(Status)>> pending;
    std::vector<std::optional<pdf::Navigation>> navigations;
    EXPECT_CALL(window, export_pdf("/out/a.pdf", _, _))
        .Times(2)
        .WillRepeatedly([&](const std::string&, std::optional<pdf::Navigation> navigation,
                            std::function<void(Status)> done) {
            navigations.push_back(std::move(navigation));
            pending.push_back(std::move(done));
        });
    AnswerLog log;
    ASSERT_TRUE(dispatch_command("export_pdf", {{"path", "/out/a.pdf"}}, context, log.reply()));
    // The braces decide the JSON type: a list of key and value pairs becomes an object, and the
    // extra pair around it makes marks an array with one such object.
    const Json navigation = {{"title", "Notes"}, {"marks", {{{"text", "Intro"}, {"level", 1}}}}};
    ASSERT_TRUE(dispatch_command("export_pdf", {{"path", "/out/a.pdf"}, {"navigation", navigation}}, context,
                                 log.reply()));
    EXPECT_TRUE(log.answers.empty());
    ASSERT_EQ(navigations.size(), 2u);
    // Navigation that was not sent stays an empty optional, so the window can tell it from an
    // outline without marks.
    EXPECT_FALSE(navigations[0].has_value());
    ASSERT_TRUE(navigations[1].has_value());
    EXPECT_EQ(navigations[1]->title, "Notes");
    ASSERT_EQ(navigations[1]->marks.size(), 1u);
    EXPECT_EQ(navigations[1]->marks[0].level, 1);

    // Success becomes null and a failure keeps its text. The answers follow the order in which the
    // exports finish.
    pending[0](Status());
    pending[1](Error{ErrorKind::io, "disk full"});
    ASSERT_EQ(log.answers.size(), 2u);
    EXPECT_EQ(log.answers[0].value(), nullptr);
    EXPECT_EQ(log.answers[1].error().text, "disk full");
}
#endif

}  // namespace
}  // namespace ov
