// The bridge router against fake facilities: routing, the permission gate, events, dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/bridge/router.hpp"
#include "test_bridge_fakes.hpp"
#include "test_commands_support.hpp"

namespace ov {
namespace {

using test::AnswerLog;
using ::testing::_;
using ::testing::Return;
using ::testing::StrictMock;

// The accepted caller. Tests of refusal keep the label main and change only the origin.
const Caller kPage{"main", "app://localhost"};

// Without args the message still carries an empty object; the form with no args key at all has to
// be written as raw text, as the BridgeCall cases do.
std::string message(std::string_view op, Json args = Json::object()) {
    return Json{{"op", op}, {"args", std::move(args)}}.dump();
}

class Router : public ::testing::Test {
  protected:
    // Sends one message and returns its only answer.
    Answer call(const std::string& text, const Caller& caller = kPage) {
        // The log lives only as long as this call, so use this helper only for operations that
        // answer before handle returns. Tests of dialogs and exports that answer later keep a log
        // of their own.
        AnswerLog log;
        router.handle(text, caller, log.reply());
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value. The substitute error below keeps front() from being called on an empty
        // vector.
        EXPECT_EQ(log.answers.size(), 1u) << text;
        return log.answers.empty() ? Answer(Error{ErrorKind::io, "no answer"})
                                   : log.answers.front();
    }

    // The order of the members matters: the hub is built from delivery, and the router from the
    // members above it, which must exist first and be destroyed after it.
    test::TempDir dir;
    OpenedFile opened;
    StrictMock<test::MockShellWindow> window;  // any call not expected fails the test
    test::FakeDialogs dialogs;
    test::FakeOpener opener;
    test::RecordingDelivery delivery;
    EventHub events{delivery};
    // The empty braces are the launch arguments, so commands run here as if the program had been
    // started without a file.
    BridgeRouter router{BridgeServices{
        .commands = {{}, opened, window},
        .dialogs = dialogs,
        .opener = opener,
        .events = events,
    }};
};

TEST_F(Router, CommandsRunWithoutAGrant) {
    const std::string doc = dir.write("doc.md", "# Doc\n");
    const Answer answer = call(message("read_md_file", {{"path", doc}}));
    ASSERT_TRUE(answer.ok()) << answer.error().text;
    EXPECT_EQ(answer.value(), "# Doc\n");
}

TEST_F(Router, CommandsRefuseForeignContent) {
    // The file exists and can be read, so the refusal can only come from the caller's origin.
    const std::string doc = dir.write("doc.md", "secret");
    const Answer answer =
        call(message("read_md_file", {{"path", doc}}), Caller{"main", "https://example.com"});
    EXPECT_FALSE(answer.ok());
    EXPECT_THAT(answer.error().text, ::testing::HasSubstr("read_md_file not allowed"));
}

TEST_F(Router, RefusedOperationsNeverReachTheFacilities) {
    // The strict window mock has no expectations in this test, so an operation that was refused
    // but still reached the window would fail it.
    for (const char* op :
         {"window.maximize", "window.set_size", "window.hide", "window_state.save_window_state"}) {
        const Answer answer = call(message(op));
        EXPECT_THAT(answer.error().text, ::testing::HasSubstr(std::string(op) + " not allowed"));
    }
    EXPECT_FALSE(
        call(message("window.set_title", {{"title", "x"}}), {"main", "asset://localhost"}).ok());
    // Here the operation and the caller are fine and the address is not. The empty urls below
    // shows that the opener was never asked.
    EXPECT_FALSE(call(message("opener.open_url", {{"url", "file:///etc/passwd"}})).ok());
    EXPECT_TRUE(opener.urls.empty());
}

TEST_F(Router, OpensAllowedAddresses) {
    EXPECT_TRUE(call(message("opener.open_url", {{"url", "https://example.com"}})).ok());
    EXPECT_TRUE(call(message("opener.open_url", {{"url", "mailto:a@b.cz"}})).ok());
    // The fake opener completes inside the call, so the helper finds the answer at once.
    EXPECT_TRUE(call(message("opener.reveal_item_in_dir", {{"path", "/tmp/a.pdf"}})).ok());
    // Addresses arrive unchanged and in call order; the revealed path goes to its own list.
    EXPECT_EQ(opener.urls, (std::vector<std::string>{"https://example.com", "mailto:a@b.cz"}));
    EXPECT_EQ(opener.revealed, std::vector<std::string>{"/tmp/a.pdf"});
}

TEST_F(Router, MalformedMessagesAreAnsweredWithAnError) {
    // Covers empty and broken text, valid JSON that is not an object, a missing or non-string op,
    // and args given as an array. The helper also checks that each message gets exactly one
    // answer, so the page is not left waiting.
    for (const char* text : {"", "{", "not json", "[1,2]", "\"read_md_file\"", "{\"args\":{}}",
                             "{\"op\":5}", "{\"op\":\"read_md_file\",\"args\":[1]}"}) {
        const Answer answer = call(text);
        EXPECT_FALSE(answer.ok()) << text;
        EXPECT_FALSE(answer.error().text.empty()) << text;
    }
}

TEST(BridgeCall, IsParsedAndClassifiedOnceAndMovesWithItsClassification) {
    // The expected parse of one message. A command has no family and keeps its whole name; a
    // dotted operation is split, so window.set_title gives the family window and the name
    // set_title.
    struct Case {
        std::string text;
        std::string label;
        bool command;
        std::string_view family;
        std::string_view name;
        bool malformed;
    };
    // Args that are null or absent count as an empty object, while [1] makes the call malformed
    // yet keeps the label dialog.save. Text without a usable op gets the label "bridge call". An
    // unknown operation such as the fs one is not malformed: it keeps its label, with family and
    // name empty. window.set_size is classified although the gate refuses it, so classification
    // and permission are separate steps.
    const std::vector<Case> cases = {
        {message("read_md_file", {{"path", "/a.md"}}), "read_md_file", true, "", "read_md_file", false},
        {message("window.set_title"), "window.set_title", false, "window", "set_title", false},
        {R"({"op":"dialog.save","args":null})", "dialog.save", false, "dialog", "save", false},
        {R"({"op":"dialog.save"})", "dialog.save", false, "dialog", "save", false},
        {R"({"op":"window.set_size"})", "window.set_size", false, "window", "set_size", false},
        {R"({"op":"fs.read_file_with_a_name_longer_than_any_short_string"})",
         "fs.read_file_with_a_name_longer_than_any_short_string", false, "", "", false},
        {R"({"op":"dialog.save","args":[1]})", "dialog.save", false, "dialog", "save", true},
        {"not json", "bridge call", false, "", "", true},
        {R"({"op":5})", "bridge call", false, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Handed down by moves, as the shell does: the classification stays valid.
        std::vector<BridgeCall> calls;
        // The call is moved into the vector and out again. Short strings commonly keep their
        // characters inside the string object, so a view into the moved string could be left
        // dangling; names of different lengths are tried for that reason.
        calls.push_back(parse_bridge_message(c.text));
        const BridgeCall call = std::move(calls.front());
        EXPECT_EQ(call.label(), c.label);
        EXPECT_EQ(call.kind.command, c.command);
        EXPECT_EQ(call.kind.family, c.family);
        EXPECT_EQ(call.kind.name, c.name);
        EXPECT_EQ(call.malformed.has_value(), c.malformed);
        // Holds for malformed calls as well, so args can be looked up without checking its type
        // first.
        EXPECT_TRUE(call.args.is_object());
    }
}

TEST_F(Router, AParsedCallIsRoutedLikeItsText) {
    const std::string doc = dir.write("doc.md", "# Doc\n");
    AnswerLog log;
    // Uses the overload that takes a parsed call; the call helper goes through the one that takes
    // text. Both must lead to the same answer.
    router.handle(parse_bridge_message(message("read_md_file", {{"path", doc}})), kPage, log.reply());
    ASSERT_EQ(log.answers.size(), 1u);
    ASSERT_TRUE(log.answers.front().ok()) << log.answers.front().error().text;
    EXPECT_EQ(log.answers.front().value(), "# Doc\n");
}

TEST_F(Router, UnknownOperationIsNotFound) {
    // An unknown operation is told apart from a refused one: "not found" here, "not allowed" for
    // window.maximize. Both the dotted and the plain form of a name are tried.
    EXPECT_EQ(call(message("fs.read_file")).error().text, "command fs.read_file not found");
    EXPECT_EQ(call(message("open_file")).error().text, "command open_file not found");
}

TEST_F(Router, EventsReachThePageOnlyWhileItListens) {
    // Nobody listens yet: nothing is delivered, nothing is queued.
    EXPECT_FALSE(events.emit("open-file", "/a.md"));
    // The page's emit succeeds even with no listener; only the delivery is left out.
    EXPECT_TRUE(call(message("event.emit", {{"event", "open-file"}, {"payload", "/b.md"}})).ok());
    EXPECT_TRUE(delivery.delivered.empty());

    // Two listeners of one event: one delivery per emit, which the page fans out.
    EXPECT_TRUE(call(message("event.listen", {{"event", "open-file"}, {"id", 1}})).ok());
    // The id tells listeners of the same event apart, so that unlisten can remove one of them and
    // leave the other.
    EXPECT_TRUE(call(message("event.listen", {{"event", "open-file"}, {"id", 2}})).ok());
    EXPECT_TRUE(call(message("event.listen", {{"event", "menu-action"}, {"id", 3}})).ok());
    EXPECT_TRUE(events.emit("open-file", "/c d.md"));
    ASSERT_EQ(delivery.delivered.size(), 1u);
    EXPECT_EQ(delivery.delivered[0].first, "open-file");
    EXPECT_EQ(delivery.delivered[0].second, "\"/c d.md\"");

    // Removing one listener keeps the other; removing both stops delivery.
    EXPECT_TRUE(call(message("event.unlisten", {{"event", "open-file"}, {"id", 1}})).ok());
    EXPECT_TRUE(events.emit("open-file", "/e.md"));
    EXPECT_TRUE(call(message("event.unlisten", {{"event", "open-file"}, {"id", 2}})).ok());
    EXPECT_FALSE(events.emit("open-file", "/f.md"));
    // Still two: "/c d.md" and "/e.md" were delivered, "/f.md" was not.
    EXPECT_EQ(delivery.delivered.size(), 2u);

    // The page's own emits use the same hub; emit_to reaches only this window.
    EXPECT_TRUE(call(message("event.emit", {{"event", "menu-action"}, {"payload", "print"}})).ok());
    // A target is given either as a plain label or as an object with kind and label. One that
    // names another window is answered with success but delivers nothing here.
    EXPECT_TRUE(call(message("event.emit_to",
                             {{"target", "other"}, {"event", "menu-action"}, {"payload", "x"}}))
                    .ok());
    EXPECT_TRUE(call(message("event.emit_to", {{"target", {{"kind", "Window"}, {"label", "main"}}},
                                               {"event", "menu-action"},
                                               {"payload", "zoom-in"}}))
                    .ok());
    // Two earlier deliveries plus "print" and "zoom-in" make four. The emit to "other" adds none,
    // so "zoom-in" sits at index 3.
    ASSERT_EQ(delivery.delivered.size(), 4u);
    EXPECT_EQ(delivery.delivered[2].second, "\"print\"");
    EXPECT_EQ(delivery.delivered[3].second, "\"zoom-in\"");

    // A reloaded page has no listeners.
    events.clear();
    // The listener with id 3 was never removed by unlisten, so the false result shows that clear()
    // dropped it.
    EXPECT_FALSE(events.emit("menu-action", "print"));
}

TEST_F(Router, EventCallsCheckTheirArguments) {
    // Errors name the faulty argument in backticks, which is what these checks look for.
    EXPECT_THAT(call(message("event.listen", {{"event", "open-file"}})).error().text,
                ::testing::HasSubstr("`id`"));
    EXPECT_THAT(call(message("event.listen", {{"event", "a b"}, {"id", 1}})).error().text,
                ::testing::HasSubstr("`event`"));
    // A refused listen must leave no registration behind.
    EXPECT_FALSE(events.has_listener("a b"));
}

TEST_F(Router, WindowOperationsReachTheWindow) {
    // Expectations have to be set before the calls. The two for set_theme are told apart by their
    // argument, and no order is imposed. Because the mock is strict, they also prove that the
    // theme "blue" and the missing title below are stopped before the window is called.
    EXPECT_CALL(window, set_title("notes.md — Markdown Viewer"));
    EXPECT_CALL(window, set_theme(std::optional<std::string>("dark")));
    // A JSON null becomes an empty optional, which the window receives as a call of its own,
    // distinct from any theme name.
    EXPECT_CALL(window, set_theme(std::optional<std::string>()));
    EXPECT_CALL(window, close());
    // The window is asked with the part after "window.", so window.is_maximized becomes the query
    // is_maximized.
    EXPECT_CALL(window, query(std::string_view("is_maximized"))).WillOnce(Return(Json(false)));
    // An empty result means the window has no value to give; the page then gets an error instead
    // of a null.
    EXPECT_CALL(window, query(std::string_view("cursor_position"))).WillOnce(Return(std::nullopt));

    EXPECT_TRUE(call(message("window.set_title", {{"title", "notes.md — Markdown Viewer"}})).ok());
    EXPECT_TRUE(call(message("window.set_theme", {{"theme", "dark"}})).ok());
    EXPECT_TRUE(call(message("window.set_theme", {{"theme", nullptr}})).ok());
    EXPECT_THAT(call(message("window.set_theme", {{"theme", "blue"}})).error().text,
                ::testing::HasSubstr("`theme`"));
    EXPECT_THAT(call(message("window.set_title")).error().text, ::testing::HasSubstr("`title`"));
    EXPECT_EQ(call(message("window.is_maximized")).value(), false);
    EXPECT_FALSE(call(message("window.cursor_position")).ok());
    EXPECT_TRUE(call(message("window.close")).ok());
}

TEST_F(Router, ExportPdfAnswersWhenTheWindowIsDone) {
    // Keeping the callback plays the part of an export still in progress, so the test can see that
    // nothing is answered until it is run.
    std::function<void(Status)> done;
    EXPECT_CALL(window, export_pdf("/out/doc.pdf", _, _))
        .WillOnce([&](const std::string&, std::optional<pdf::Navigation>, std::function<void(Status)> callback) {
            done = std::move(callback);
        });
    AnswerLog log;
    router.handle(message("export_pdf", {{"path", "/out/doc.pdf"}}), kPage, log.reply());
    EXPECT_TRUE(log.answers.empty());
    // Fatal on purpose: calling an empty std::function would throw.
    ASSERT_TRUE(done);
    done(Status());
    ASSERT_EQ(log.answers.size(), 1u);
    // A successful Status carries no value, so the page receives null.
    EXPECT_EQ(log.answers[0].value(), nullptr);
}

TEST_F(Router, SaveDialogGetsTheOptionsAndAnswersWhenClosed) {
    AnswerLog log;
    // The call helper would not do here, because the answer comes only when the test runs
    // save_done.
    router.handle(
        message("dialog.save", {{"title", "Exportovat do PDF"},
                                {"defaultPath", "/docs/notes.pdf"},
                                {"filters", {{{"name", "PDF"}, {"extensions", {"pdf"}}}}}}),
        kPage, log.reply());
    ASSERT_EQ(dialogs.saved.size(), 1u);
    // This refers into the vector, so it is valid only until the next save dialog is recorded; the
    // last use comes before the second dialog.save below.
    const SaveDialogOptions& options = dialogs.saved[0];
    EXPECT_EQ(options.title, "Exportovat do PDF");
    EXPECT_EQ(options.default_path, "/docs/notes.pdf");
    ASSERT_EQ(options.filters.size(), 1u);
    EXPECT_EQ(options.filters[0].name, "PDF");
    EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"pdf"});
    EXPECT_TRUE(log.answers.empty());

    // Closing with a path answers with that path as a string.
    dialogs.save_done(std::string("/docs/out.pdf"));
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].value(), "/docs/out.pdf");

    router.handle(message("dialog.save"), kPage, log.reply());
    // Closing without a path is answered with null, not with an error, so the page can tell
    // "nothing chosen" from a failure.
    dialogs.save_done(std::nullopt);
    ASSERT_EQ(log.answers.size(), 2u);
    EXPECT_EQ(log.answers[1].value(), nullptr);

    // The filter has no extensions, so the request is refused before a dialog opens. The answer
    // comes at once, which is why the call helper works here.
    EXPECT_THAT(call(message("dialog.save", {{"filters", {{{"name", "PDF"}}}}})).error().text,
                ::testing::HasSubstr("`filters`"));
}

TEST_F(Router, OpenDialogAnswersOnePathOrAList) {
    AnswerLog log;
    // The shape of the answer depends on the request: with multiple set, the two paths come back
    // as an array.
    router.handle(message("dialog.open", {{"multiple", true}, {"directory", false}}), kPage,
                  log.reply());
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_TRUE(dialogs.opened[0].multiple);
    dialogs.open_done({"/a.md", "/b.md"});
    // Without multiple, a single path is answered as a plain string, not as an array of one.
    router.handle(message("dialog.open"), kPage, log.reply());
    dialogs.open_done({"/a.md"});
    router.handle(message("dialog.open"), kPage, log.reply());
    // An empty list means nothing was chosen and becomes null, as with the save dialog.
    dialogs.open_done({});
    ASSERT_EQ(log.answers.size(), 3u);
    EXPECT_EQ(log.answers[0].value(), Json({"/a.md", "/b.md"}));
    EXPECT_EQ(log.answers[1].value(), "/a.md");
    EXPECT_EQ(log.answers[2].value(), nullptr);
}

TEST_F(Router, MessageDialogAnswersOnceClosed) {
    AnswerLog log;
    router.handle(message("dialog.message", {{"message", "Hotovo"}, {"kind", "warning"}}), kPage,
                  log.reply());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].message, "Hotovo");
    EXPECT_EQ(dialogs.messages[0].kind, "warning");
    // A title left out stays an empty optional and is not turned into an empty string.
    EXPECT_FALSE(dialogs.messages[0].title);
    EXPECT_TRUE(log.answers.empty());
    // The completion carries no result: the answer only tells the page that the dialog has closed.
    dialogs.message_done();
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_TRUE(log.answers[0].ok());
}

TEST_F(Router, StoreCallsReachTheStoreBackend) {
    // The services above include no store. The error says "not available" instead of "not
    // allowed", so the call got through the gate and was answered at the missing backend.
    EXPECT_EQ(call(message("store.load", {{"path", "settings.json"}})).error().text,
              "settings store is not available");
}

}  // namespace
}  // namespace ov
