/*
 * Exercises the settings store against real files in a temporary folder, with a clock that moves
 * only when a test advances it. A StoreTable opens stores by path and hands out ids; changes to a
 * store live in memory and start a timer, and the file appears when that timer fires or when a
 * test calls save or save_all. Most tests follow that path: put a file down, open it, change it,
 * advance the clock, then compare the bytes on disk. The rest cover refused paths, damaged or
 * unreadable files and writes that fail half way.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "host/persistence/pretty_json.hpp"
#include "host/persistence/store_table.hpp"
#include "test_commands_support.hpp"
#include "test_persistence_support.hpp"

namespace ov {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Nothing is on disk at first: the settings folder and file exist only once put or a store's write
// creates them, so a test that skips put starts as a first run.
class SettingsStoreTest : public ::testing::Test {
  protected:
    fs::path folder() const { return fs::path(temp_.path()) / "cz.example.Viewer"; }
    fs::path settings() const { return folder() / "settings.json"; }
    void put(std::string_view bytes) const {
        fs::create_directories(folder());
        temp_.write("cz.example.Viewer/settings.json", bytes);
    }
    // An id of 0 means the open failed, and the failure text is printed with the expectation. The
    // returned reference points at the table's own store, so a test keeps it only while stores_
    // lives.
    SettingsStore& open() {
        const StoreOpening opening = stores_.open("settings.json", kDefaultAutoSaveDelay);
        EXPECT_NE(opening.rid, 0u) << opening.failure;
        return *stores_.store(opening.rid);
    }

    // The order matters: stores_ is initialized from folder(), which reads temp_, and is handed
    // timers_. Members are destroyed in reverse, so the table goes first, while the clock and the
    // folder still exist.
    test::TempDir temp_;
    test::FakeTimers timers_;
    StoreTable stores_{folder(), timers_};
};

// Keys come out sorted, indentation is two spaces, empty objects and arrays stay on one line, and
// no newline ends the text.
TEST(PrettyJson, WritesTheFileFormat) {
    const struct {
        const char* sent;  // as the page's message carries it
        const char* written;
    } cases[] = {
        {R"({})", "{}"},
        {R"({"zoomLevel": 1})", "{\n  \"zoomLevel\": 1\n}"},
        {R"({"zoomLevel": 1.2})", "{\n  \"zoomLevel\": 1.2\n}"},
        {R"({"zoomLevel": 1.25})", "{\n  \"zoomLevel\": 1.25\n}"},
        {R"({"zoomLevel": 1e21})", "{\n  \"zoomLevel\": 1e+21\n}"},
        {R"({"tocWidth": 200, "darkMode": true})",
         "{\n  \"darkMode\": true,\n  \"tocWidth\": 200\n}"},
        {R"({"a": {"b": [1, {"c": null}], "e": {}, "f": []}, "č": "ž"})",
         "{\n  \"a\": {\n    \"b\": [\n      1,\n      {\n        \"c\": null\n      }\n    ],\n"
         "    \"e\": {},\n    \"f\": []\n  },\n  \"č\": \"ž\"\n}"},
    };
    for (const auto& c : cases) {
        const std::string written = pretty_json(Json::parse(c.sent));
        EXPECT_EQ(written, c.written) << c.sent;
        // Comparing parsed values as well shows that formatting changed only the spelling: 1e21 is
        // written as 1e+21 but is the same number.
        EXPECT_EQ(Json::parse(written), Json::parse(c.sent)) << "reads back the same: " << c.sent;
    }
}

TEST_F(SettingsStoreTest, ABurstOfChangesMakesOneWriteWithTheLastValues) {
    SettingsStore& store = open();
    store.set("zoomLevel", 1.1);
    timers_.advance(60ms);
    store.set("zoomLevel", 1.2);
    timers_.advance(60ms);  // 120 ms after the first change: the wait restarted
    EXPECT_FALSE(fs::exists(settings()));
    store.set("zoomLevel", 1.3);
    // The last change came at 120 ms, so its write is due at 220 ms: no file yet at 219, the file
    // at 220. Only 1.3 is written, since the timers of the two earlier changes were replaced
    // before they fired.
    timers_.advance(99ms);
    EXPECT_FALSE(fs::exists(settings()));
    timers_.advance(1ms);
    EXPECT_EQ(test::file_text(settings()), "{\n  \"zoomLevel\": 1.3\n}");
    EXPECT_EQ(timers_.pending(), 0u);

    // Idle again: the next change starts a new wait and a new write.
    store.set("darkMode", true);
    timers_.advance(100ms);
    EXPECT_EQ(test::file_text(settings()), "{\n  \"darkMode\": true,\n  \"zoomLevel\": 1.3\n}");
}

TEST_F(SettingsStoreTest, TheExitWriteCancelsThePendingTimerAndWritesAtOnce) {
    SettingsStore& store = open();
    store.set("zoomLevel", 2);
    EXPECT_TRUE(stores_.save_all().empty());
    EXPECT_EQ(test::file_text(settings()), "{\n  \"zoomLevel\": 2\n}");
    EXPECT_EQ(timers_.pending(), 0u);

    // With the file removed, a late write would show: a timer that survived save_all would fire
    // within this second and bring the file back.
    fs::remove(settings());
    timers_.advance(1s);
    EXPECT_FALSE(fs::exists(settings())) << "the cancelled timer wrote";
}

// The exit write does not depend on a change having been made, so a first run leaves a valid file
// behind.
TEST_F(SettingsStoreTest, AFirstRunWithoutChangesEndsWithAnEmptyObject) {
    open();
    EXPECT_TRUE(stores_.save_all().empty());
    EXPECT_EQ(test::file_text(settings()), "{}");
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaultsAndTheNextWriteHoldsOnlyTheNewKeys) {
    for (const char* damaged :
         {"{\"darkMode\": tru", "", "[1, 2]", "\"text\"", "null", "\xff\xfe{}"}) {
        SCOPED_TRACE(damaged);
        put(damaged);
        // Each sample needs its own table, because a table returns the store it already has for a
        // path and would not read the next damaged file. The separate clock keeps the rounds'
        // timers apart.
        test::FakeTimers timers;
        StoreTable stores(folder(), timers);
        SettingsStore& store = *stores.store(stores.open("settings.json", 100ms).rid);
        EXPECT_EQ(store.length(), 0u);
        EXPECT_EQ(store.get("darkMode"), std::nullopt);

        store.set("darkMode", true);
        timers.advance(100ms);
        EXPECT_EQ(test::file_text(settings()), "{\n  \"darkMode\": true\n}");
    }
}

TEST_F(SettingsStoreTest, UnknownKeysSurviveEveryWrite) {
    put(R"({"zoomLevel": 1, "custom": {"list": [1, "two"], "on": null}})");
    SettingsStore& store = open();
    EXPECT_EQ(store.get("custom"), Json::parse(R"({"list": [1, "two"], "on": null})"));
    store.set("zoomLevel", 1.1);
    timers_.advance(100ms);
    // The exit write follows the automatic one, so the unknown keys are checked after both ways of
    // writing have run.
    stores_.save_all();
    EXPECT_EQ(Json::parse(*test::file_text(settings())),
              Json::parse(R"({"zoomLevel": 1.1, "custom": {"list": [1, "two"], "on": null}})"));
}

// get returns an optional around a JSON value, so absence is nullopt while a stored null is a
// present value that holds null. Folding the two together would lose the difference that has also
// reports.
TEST_F(SettingsStoreTest, AStoredNullIsAValueAndAnAbsentKeyIsNot) {
    put(R"({"darkMode": null})");
    SettingsStore& store = open();
    EXPECT_EQ(store.get("darkMode"), Json(nullptr));
    EXPECT_TRUE(store.has("darkMode"));
    EXPECT_EQ(store.get("zoomLevel"), std::nullopt);
    EXPECT_FALSE(store.has("zoomLevel"));
}

TEST_F(SettingsStoreTest, OpeningTheSamePathAgainGivesTheSameStoreWithItsUnwrittenChanges) {
    SettingsStore& first = open();
    // The clock is not advanced, so 300 exists in memory only. A second store read from disk would
    // lack it, and two stores on one file would overwrite each other's changes.
    first.set("tocWidth", 300);
    const StoreId rid = stores_.open("settings.json", 100ms).rid;
    EXPECT_EQ(stores_.store(rid), &first);
    // Paths are compared after normalizing, and neither another spelling nor another delay makes a
    // new store.
    EXPECT_EQ(stores_.open("./settings.json", std::nullopt).rid, rid);
    EXPECT_EQ(stores_.find("settings.json"), rid);
    EXPECT_EQ(stores_.store(rid)->get("tocWidth"), Json(300));
    EXPECT_EQ(stores_.find("other.json"), std::nullopt);
}

// The check is on where a path ends up: a/../../settings.json enters a, returns to the folder and
// then climbs above it. A path ending in a slash names no file and is refused as well.
TEST_F(SettingsStoreTest, PathsOutsideTheFolderAndAMissingFolderDoNotOpen) {
    for (const char* path :
         {"", "/etc/passwd", "../settings.json", "a/../../settings.json", "sub/"}) {
        const StoreOpening opening = stores_.open(path, 100ms);
        EXPECT_EQ(opening.rid, 0u) << path;
        EXPECT_NE(opening.failure.find("invalid store path"), std::string::npos) << path;
    }
    // Without a settings folder even a well-formed path gets the id 0.
    StoreTable homeless(std::nullopt, timers_);
    EXPECT_EQ(homeless.open("settings.json", 100ms).rid, 0u);
}

TEST_F(SettingsStoreTest, AFailingWriteLeavesTheOldFileWholeAndIsReported) {
    const std::string old = "{\n  \"zoomLevel\": 1.5\n}";
    put(old);
    SettingsStore& store = open();
    // At 64 KiB the value is far beyond the 4096 bytes allowed below, so the write cannot
    // complete.
    store.set("custom", std::string(64 * 1024, 'x'));

    // A file size limit makes the write fail part way, for any user (root included).
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit keeps its value, so the process may raise the
    // soft one again without privileges.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    timers_.advance(100ms);
    const Status direct = store.save();
    // Limit and handler are put back before the first assertion, because ASSERT_FALSE leaves the
    // test on failure and later tests would then run with the small limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);

    ASSERT_FALSE(direct.ok());
    EXPECT_NE(direct.error().text.find(settings().string()), std::string::npos)
        << direct.error().text;
    // The timer has no caller to return an error to, so the store keeps the failure until it is
    // asked for. Taking it clears it, and the second call reports success.
    EXPECT_FALSE(store.take_auto_save_failure().ok()) << "the automatic write failed too";
    EXPECT_TRUE(store.take_auto_save_failure().ok()) << "told once";
    EXPECT_EQ(test::file_text(settings()), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
    EXPECT_EQ(store.get("zoomLevel"), Json(1.5)) << "the map stays valid";
}

// A folder at the file's path makes the reading itself fail, unlike damaged content, which was
// read and may be replaced. The store still opens and works in memory, but both the automatic
// write and the exit write refuse.
TEST_F(SettingsStoreTest, AFileItCouldNotReadIsNeverWrittenOver) {
    fs::create_directories(settings());  // a folder where the file should be
    SettingsStore& store = open();
    EXPECT_EQ(store.length(), 0u);
    store.set("darkMode", true);
    timers_.advance(100ms);
    EXPECT_FALSE(store.take_auto_save_failure().ok());
    const std::vector<Error> failures = stores_.save_all();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].text.find("could not be read"), std::string::npos) << failures[0].text;
    EXPECT_TRUE(fs::is_directory(settings()));
    EXPECT_TRUE(fs::is_empty(settings()));
}

TEST_F(SettingsStoreTest, ReloadReadsTheFileAgainAndChangesEachScheduleAWrite) {
    put(R"({"a": 1, "b": 2})");
    SettingsStore& store = open();
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store.values(), (std::vector<Json>{1, 2}));
    EXPECT_TRUE(store.erase("a"));
    // The second erase finds no key and returns false, so the result tells whether anything was
    // removed.
    EXPECT_FALSE(store.erase("a"));
    timers_.advance(100ms);
    EXPECT_EQ(test::file_text(settings()), "{\n  \"b\": 2\n}");

    put(R"({"c": 3})");
    // The file's content replaces the map instead of being merged into it: b was in memory a
    // moment ago and is gone afterwards.
    store.reload();
    EXPECT_EQ(store.entries(), (std::vector<std::pair<std::string, Json>>{{"c", 3}}));
    EXPECT_EQ(timers_.pending(), 0u) << "reading is no change";

    store.clear();
    timers_.advance(100ms);
    EXPECT_EQ(test::file_text(settings()), "{}");
    store.set("d", 4);
    // The reset comes before the timer fires, so d never reaches the file.
    store.reset();
    timers_.advance(100ms);
    EXPECT_EQ(test::file_text(settings()), "{}");
}

// An empty delay turns automatic writing off: the change starts no timer, and the file comes from
// the explicit save.
TEST_F(SettingsStoreTest, WithoutAutomaticWritesOnlySaveWrites) {
    SettingsStore& store = *stores_.store(stores_.open("manual.json", std::nullopt).rid);
    store.set("a", 1);
    EXPECT_EQ(timers_.pending(), 0u);
    EXPECT_TRUE(store.save().ok());
    EXPECT_EQ(test::file_text(folder() / "manual.json"), "{\n  \"a\": 1\n}");
}

}  // namespace
}  // namespace ov
