// Live reload on a driven clock: when the page hears that its document changed on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/watch/live_reload.hpp"
#include "test_persistence_support.hpp"

namespace ov {
namespace {

using std::chrono::milliseconds;
using test::FakeTimers;

class FakeMonitor : public FileMonitor {
  public:
    bool watch(const std::string& path, std::function<void(FileEvent)> report) override {
        watched.push_back(path);
        report_ = can_watch ? std::move(report) : nullptr;
        return can_watch;
    }
    void stop() override { report_ = nullptr; }

    bool active() const { return static_cast<bool>(report_); }
    void report(FileEvent event) {
        ASSERT_TRUE(active());
        report_(event);
    }

    bool can_watch = true;
    std::vector<std::string> watched;

  private:
    std::function<void(FileEvent)> report_;
};

class LiveReloadTest : public ::testing::Test {
  protected:
    void change() { monitor.report(FileEvent::changed); }

    // Changes every `every` for `span`, then waits `after`.
    void keep_changing(milliseconds every, milliseconds span, milliseconds after) {
        for (milliseconds spent{0}; spent < span; spent += every) {
            change();
            timers.advance(every);
        }
        timers.advance(after);
    }

    FakeMonitor monitor;
    FakeTimers timers;
    bool exists = true;
    std::uintmax_t size = 100;
    std::vector<std::string> announced;
    LiveReload reload{monitor, timers,
                      [this](const std::string& path) { announced.push_back(path); },
                      [this](const std::string&) {
                          return exists ? std::optional<std::uintmax_t>(size) : std::nullopt;
                      }};
};

TEST_F(LiveReloadTest, ASaveInSeveralStepsIsAnnouncedOnceAfterAQuietSpell) {
    reload.document_read("notes.md");
    for (int step = 0; step < 4; ++step) {
        change();
        timers.advance(milliseconds(40));
    }
    timers.advance(LiveReload::kQuiet - milliseconds(50));
    EXPECT_TRUE(announced.empty());
    timers.advance(milliseconds(20));
    EXPECT_EQ(announced, std::vector<std::string>{"notes.md"});
    timers.advance(milliseconds(5000));
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(LiveReloadTest, AFileThatNeverStopsChangingIsAnnouncedAtMostOncePerLongestWait) {
    reload.document_read("/docs/log.md");
    // A hundred writes a second for ten seconds.
    keep_changing(milliseconds(10), milliseconds(10000), milliseconds(2000));
    EXPECT_GE(announced.size(), 9u);
    EXPECT_LE(announced.size(), 11u);
    EXPECT_EQ(timers.pending(), 0u);
    // Changes just slower than the quiet spell: one announcement each, a few a second at most.
    announced.clear();
    keep_changing(LiveReload::kQuiet + milliseconds(10), milliseconds(2600), milliseconds(0));
    EXPECT_EQ(announced.size(), 10u);
}

TEST_F(LiveReloadTest, ADocumentGoneWhenItsChangesSettleIsAnnouncedOnlyOnceItReturns) {
    reload.document_read("notes.md");
    exists = false;  // deleted, or in the middle of a rename over it
    change();
    timers.advance(milliseconds(3000));
    EXPECT_TRUE(announced.empty());
    exists = true;  // written anew
    change();
    timers.advance(milliseconds(3000));
    EXPECT_EQ(announced, std::vector<std::string>{"notes.md"});
}

TEST_F(LiveReloadTest, AnEmptyFileIsAnnouncedOnlyOnceTheChangesHaveSettled) {
    reload.document_read("notes.md");
    size = 0;  // caught between truncating and writing, while the writes go on
    keep_changing(milliseconds(10), LiveReload::kMaxWait + milliseconds(100), milliseconds(0));
    EXPECT_TRUE(announced.empty());
    timers.advance(LiveReload::kQuiet);  // the writer stopped: the document is empty now
    EXPECT_EQ(announced, std::vector<std::string>{"notes.md"});
}

TEST_F(LiveReloadTest, AFolderThatGoesAwayEndsTheWatchSilently) {
    reload.document_read("/gone/notes.md");
    change();
    monitor.report(FileEvent::folder_gone);
    timers.advance(milliseconds(3000));
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(monitor.active());
    EXPECT_EQ(timers.pending(), 0u);
    // Shown again (the folder is back and the reader reloads): watched again.
    reload.document_read("/gone/notes.md");
    EXPECT_TRUE(monitor.active());
    EXPECT_EQ(monitor.watched.size(), 2u);
}

TEST_F(LiveReloadTest, TheDocumentReadLastIsTheOneWatched) {
    reload.document_read("a.md");
    reload.document_read("a.md");  // a reload keeps the watch
    EXPECT_EQ(monitor.watched, std::vector<std::string>{"a.md"});
    change();
    reload.document_read("b.md");  // a change of a.md that had not settled is forgotten
    timers.advance(milliseconds(3000));
    EXPECT_TRUE(announced.empty());
    change();
    timers.advance(milliseconds(3000));
    EXPECT_EQ(announced, std::vector<std::string>{"b.md"});
    EXPECT_EQ(monitor.watched, (std::vector<std::string>{"a.md", "b.md"}));
}

TEST_F(LiveReloadTest, AFolderThatCannotBeWatchedIsTriedAgainOnTheNextRead) {
    monitor.can_watch = false;
    reload.document_read("/proc/x.md");
    monitor.can_watch = true;
    reload.document_read("/proc/x.md");
    EXPECT_EQ(monitor.watched.size(), 2u);
    EXPECT_TRUE(monitor.active());
}

}  // namespace
}  // namespace ov
