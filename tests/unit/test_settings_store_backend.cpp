/*
 * Tests the store operations as the page calls them: an operation name with JSON arguments goes
 * in, and one answer, a JSON value or an error text, comes out. The backend works on a StoreTable
 * over a temporary folder with a driven clock, so its answers can be checked against the file on
 * disk. A page first loads a path to get a handle, the rid, and passes it to the operations that
 * follow.
 */
#include <gtest/gtest.h>

#include "host/persistence/settings_store_backend.hpp"
#include "test_bridge_fakes.hpp"
#include "test_commands_support.hpp"
#include "test_persistence_support.hpp"

namespace ov {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SettingsStoreBackendTest : public ::testing::Test {
  protected:
    // Calls one store operation and answers "ok: <value>" or "err: <text>".
    std::string call(std::string_view operation, const Json& args) {
        test::AnswerLog log;
        backend_.call(operation, args, log.reply());
        // The answer has to arrive before call returns, and exactly once. If none came, at(0)
        // throws instead of reading past the end of an empty list.
        EXPECT_EQ(log.answers.size(), 1u);
        const Answer& answer = log.answers.at(0);
        return answer.ok() ? "ok: " + answer.value().dump() : "err: " + answer.error().text;
    }
    fs::path settings() const { return fs::path(temp_.path()) / "settings.json"; }

    test::TempDir temp_;
    test::FakeTimers timers_;
    // Declared after temp_ and timers_, which it is built from, and before backend_, which is
    // built from it.
    StoreTable stores_{fs::path(temp_.path()), timers_};
    SettingsStoreBackend backend_{stores_};
};

TEST_F(SettingsStoreBackendTest, AnswersThePagesCallsInTheWireFormat) {
    temp_.write("settings.json", R"({"darkMode": null, "tocWidth": 260})");
    // get_store only looks a store up. It answers null until load has opened the path, and the
    // handle afterwards.
    EXPECT_EQ(call("get_store", {{"path", "settings.json"}}), "ok: null");
    EXPECT_EQ(call("load", {{"path", "settings.json"}, {"options", {{"autoSave", true}}}}),
              "ok: 1");
    // A second load with another autoSave value still answers handle 1, since the path is already
    // open.
    EXPECT_EQ(call("load", {{"path", "settings.json"}, {"options", {{"autoSave", 5}}}}), "ok: 1");
    EXPECT_EQ(call("get_store", {{"path", "settings.json"}}), "ok: 1");

    const struct {
        const char* operation;
        Json args;
        const char* answer;
    } cases[] = {
        {"get", {{"rid", 1}, {"key", "darkMode"}}, R"(ok: {"found":true,"value":null})"},
        {"get", {{"rid", 1}, {"key", "zoomLevel"}}, R"(ok: {"found":false})"},
        {"set", {{"rid", 1}, {"key", "zoomLevel"}, {"value", 1.2}}, "ok: null"},
        {"get", {{"rid", 1}, {"key", "zoomLevel"}}, R"(ok: {"found":true,"value":1.2})"},
        {"has", {{"rid", 1}, {"key", "zoomLevel"}}, "ok: true"},
        {"keys", {{"rid", 1}}, R"(ok: ["darkMode","tocWidth","zoomLevel"])"},
        {"values", {{"rid", 1}}, "ok: [null,260,1.2]"},
        {"entries", {{"rid", 1}}, R"(ok: [["darkMode",null],["tocWidth",260],["zoomLevel",1.2]])"},
        {"length", {{"rid", 1}}, "ok: 3"},
        {"delete", {{"rid", 1}, {"key", "darkMode"}}, "ok: true"},
        {"delete", {{"rid", 1}, {"key", "darkMode"}}, "ok: false"},
        {"save", {{"rid", 1}}, "ok: null"},
        {"get", {{"rid", 2}, {"key", "a"}}, "err: no settings store is open with the handle 2"},
        {"get",
         {{"rid", 1}},
         "err: invalid args `key` for command `store.get`: command store.get "
         "missing required key key"},
        {"rename", {{"rid", 1}}, "err: command store.rename not found"},
        {"load",
         {{"path", "../x.json"}},
         "err: invalid store path `../x.json`: must name a file inside the settings folder"},
    };
    // The rows share one store and depend on their order: zoomLevel is not found until the set row
    // stores 1.2, and the second delete of darkMode answers false because the first removed it.
    for (const auto& c : cases) EXPECT_EQ(call(c.operation, c.args), c.answer) << c.args.dump();
    // The clock never moved, so this content comes from the save row. darkMode had been deleted by
    // then.
    EXPECT_EQ(test::file_text(settings()), "{\n  \"tocWidth\": 260,\n  \"zoomLevel\": 1.2\n}");
}

TEST_F(SettingsStoreBackendTest, TheNextSetTellsThePageThatAnAutomaticWriteFailed) {
    fs::create_directory(settings());  // not a file this store may write over
    ASSERT_EQ(call("load", {{"path", "settings.json"}, {"options", {{"autoSave", true}}}}),
              "ok: 1");
    EXPECT_EQ(call("set", {{"rid", 1}, {"key", "darkMode"}, {"value", true}}), "ok: null");
    timers_.advance(100ms);
    // The page has no call waiting when the timer fires, so the failure is delivered as the answer
    // to its next set. That set still takes effect: the get below finds false, not the earlier
    // true.
    const std::string answer = call("set", {{"rid", 1}, {"key", "darkMode"}, {"value", false}});
    EXPECT_TRUE(answer.starts_with("err: " + settings().string())) << answer;
    EXPECT_EQ(call("get", {{"rid", 1}, {"key", "darkMode"}}),
              R"(ok: {"found":true,"value":false})");
}

}  // namespace
}  // namespace ov
