/*
 * Follows a window's saved geometry from start to end: WindowStateKeeper reads the state file,
 * restores a window when it is created, tracks its moves and resizes, refreshes the entry on a
 * close request and writes the table at the end. FakeWindow plays the window; a setter that
 * succeeds changes its fields and adds a line to a list, so tests can compare the order of
 * operations as well as the resulting table. A saved state has to be on disk before the keeper is
 * constructed, and window_created comes before the other events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/persistence/window_state.hpp"
#include "test_commands_support.hpp"
#include "test_persistence_support.hpp"

namespace ov {
namespace {

namespace fs = std::filesystem;

// A window that records every change made to it, and fails from the operation named in
// `fail_at` on.
class FakeWindow : public StateWindow {
  public:
    std::string label() const override { return "main"; }
    std::optional<PixelSize> inner_size() const override { return query("inner_size", size); }
    std::optional<PixelPoint> outer_position() const override {
        return query("outer_position", position);
    }
    std::optional<bool> is_maximized() const override { return query("is_maximized", maximized); }
    std::optional<bool> is_minimized() const override { return query("is_minimized", minimized); }
    std::optional<bool> is_fullscreen() const override {
        return query("is_fullscreen", fullscreen);
    }
    std::optional<bool> is_decorated() const override { return query("is_decorated", decorated); }
    std::optional<bool> is_resizable() const override { return query("is_resizable", resizable); }
    std::optional<bool> is_visible() const override { return query("is_visible", visible); }
    std::optional<std::vector<MonitorArea>> monitors() const override {
        return query("monitors", screens);
    }

    bool set_decorated(bool on) override {
        return change("decorated " + std::to_string(on), [&] { decorated = on; });
    }
    bool set_outer_position(PixelPoint to) override {
        // The position is updated before on_move runs, so a listener that queries the window sees
        // where it has just been put.
        return change("move " + std::to_string(to.x) + "," + std::to_string(to.y), [&] {
            position = to;
            if (on_move) on_move(to);  // a shell that reports its own moves at once
        });
    }
    bool set_inner_size(PixelSize to) override {
        return change("size " + std::to_string(to.width) + "x" + std::to_string(to.height),
                      [&] { size = to; });
    }
    bool maximize() override {
        return change("maximize", [&] { maximized = true; });
    }
    bool set_fullscreen(bool on) override {
        return change("fullscreen " + std::to_string(on), [&] { fullscreen = on; });
    }
    bool show() override {
        return change("show", [&] { visible = true; });
    }
    bool focus() override {
        return change("focus", [] {});
    }

    PixelSize size{1000, 760};
    PixelPoint position{40, 30};
    bool maximized = false, minimized = false, fullscreen = false;
    bool decorated = true, resizable = true, visible = false;
    // One monitor, given as its top left corner and its size.
    std::vector<MonitorArea> screens{{{0, 0}, {1920, 1080}}};
    std::string fail_at;
    std::function<void(PixelPoint)> on_move;
    std::vector<std::string> changes;

  private:
    template <typename T>
    std::optional<T> query(const std::string& name, const T& value) const {
        // An empty optional is how a query reports failure, which keeps it apart from a valid
        // false or zero.
        if (failing(name)) return std::nullopt;
        return value;
    }
    bool change(const std::string& what, const std::function<void()>& apply) {
        // The first word of the record is the operation's name: "size 960x720" is checked as
        // "size". For "maximize" there is no space, find returns npos and substr takes the whole
        // text. Queries use longer names such as "inner_size", so failing "size" stops the setter
        // but not the query.
        if (failing(what.substr(0, what.find(' ')))) return false;
        // Recorded before it is applied, so the entry is already in the list when on_move is
        // called from inside the change.
        changes.push_back(what);
        apply();
        return true;
    }
    bool failing(const std::string& name) const {
        // The failure sticks: once the named operation is reached, later ones fail too, as with a
        // window that has gone away. Operations before it still succeed.
        if (name == fail_at) failed_ = true;
        return failed_;
    }
    // Mutable because queries are const and can be the ones that trigger the failure.
    mutable bool failed_ = false;
};

// Goes through the same writer as the real table, so the text serves both as input for a test and
// as the expected file content.
std::string entry_text(const WindowEntry& e) {
    return window_table_text({{"main", e}});
}

class WindowStateTest : public ::testing::Test {
  protected:
    // The app folder does not exist until put creates it, so a test that never calls put starts
    // without any saved state.
    fs::path file() const { return fs::path(temp_.path()) / "app" / ".window-state.json"; }
    void put(const WindowEntry& entry) const { put(entry_text(entry)); }
    void put(std::string_view text) const {
        fs::create_directories(file().parent_path());
        temp_.write("app/.window-state.json", text);
    }
    // The fake window's own state, as the table records it.
    static WindowEntry fresh(const FakeWindow& w) {
        // The members are positional: size, position, previous position, then maximized, visible,
        // decorated and fullscreen. The previous position is 0,0 because no move has been reported
        // yet.
        return {w.size.width, w.size.height, w.position.x, w.position.y, 0, 0,
                w.maximized,  w.visible,     w.decorated,  w.fullscreen};
    }

    test::TempDir temp_;
    FakeWindow window_;
};

// A normal window of 960x720 at 300,160 that was at 200,120 before; of the flags, visible and
// decorated are set.
const WindowEntry kSaved{960, 720, 300, 160, 200, 120, false, true, true, false};

// Fullscreen is set even when it is off, while maximize is called only when it was saved. The
// third case was saved hidden, so neither show nor focus follows.
TEST_F(WindowStateTest, RestoresInOrderDecorationsPositionSizeMaximizeFullscreenVisibility) {
    const struct {
        WindowEntry saved;
        std::vector<std::string> changes;
    } cases[] = {
        {kSaved, {"decorated 1", "move 300,160", "size 960x720", "fullscreen 0", "show", "focus"}},
        // Maximized: the corner goes to where the window was before it was maximized.
        {{960, 720, 0, 0, 200, 120, true, true, false, false},
         {"decorated 0", "move 200,120", "size 960x720", "maximize", "fullscreen 0", "show",
          "focus"}},
        {{960, 720, 300, 160, 0, 0, false, false, true, true},
         {"decorated 1", "move 300,160", "size 960x720", "fullscreen 1"}},
    };
    for (const auto& c : cases) {
        put(c.saved);
        // A new window for each case, so the list of changes starts empty and nothing carries over
        // from the case before.
        FakeWindow window;
        WindowStateKeeper keeper(file());
        keeper.window_created(window);
        EXPECT_EQ(window.changes, c.changes) << entry_text(c.saved);
        // Restoring must not alter the entry. In the maximized case it still says 0,0, although
        // the window was moved to 200,120.
        EXPECT_EQ(keeper.table().at("main"), c.saved);
    }
}

// The saved rectangle is 960x720. At -900,-700 its bottom right corner is 60,20, which is on the
// monitor, so the move happens. A monitor's right edge lies outside it: 1920 on a monitor 1920
// wide is no hit. At 1500 the corners lie on two monitors, and the move is made once for each. In
// the last row 2147483647 plus 960 does not fit 32 bits, so the corners have to be computed in a
// wider type.
TEST_F(WindowStateTest, MovesOnlyOntoAMonitorThatHoldsACornerOfTheSavedRectangle) {
    const struct {
        const char* what;
        std::vector<MonitorArea> monitors;
        std::int32_t x, y;
        int moves;
    } cases[] = {
        {"inside", {{{0, 0}, {1920, 1080}}}, 300, 160, 1},
        {"only the bottom right corner", {{{0, 0}, {1920, 1080}}}, -900, -700, 1},
        {"on the left and top edges", {{{0, 0}, {1920, 1080}}}, 0, 0, 1},
        {"on a monitor no longer there", {{{0, 0}, {1920, 1080}}}, 2000, 100, 0},
        {"top left on the right edge", {{{0, 0}, {1920, 1080}}}, 1920, 100, 0},
        {"no monitors at all", {}, 300, 160, 0},
        {"left of the second monitor",
         {{{0, 0}, {1920, 1080}}, {{-1280, 0}, {1280, 1024}}},
         -1000,
         100,
         1},
        {"across two monitors", {{{0, 0}, {1920, 1080}}, {{1920, 0}, {1920, 1080}}}, 1500, 100, 2},
        {"far out", {{{0, 0}, {1920, 1080}}}, 2147483647, -2147483648, 0},
    };
    for (const auto& c : cases) {
        WindowEntry saved = kSaved;
        saved.x = c.x;
        saved.y = c.y;
        put(saved);
        FakeWindow window;
        window.screens = c.monitors;
        WindowStateKeeper keeper(file());
        keeper.window_created(window);
        // Counts only moves to the exact saved position, so a move to any other place does not
        // pass for the expected one.
        const auto moves = std::count(window.changes.begin(), window.changes.end(),
                                      "move " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(moves, c.moves) << c.what;
        EXPECT_NE(std::find(window.changes.begin(), window.changes.end(), "size 960x720"),
                  window.changes.end())
            << c.what << ": the size is applied wherever the window is";
    }
}

TEST_F(WindowStateTest, MovesCausedByTheRestoreAreNotRecorded) {
    put(kSaved);
    WindowStateKeeper keeper(file());
    // This window reports its move while window_created is still running, so the keeper is entered
    // again in the middle of a restore.
    window_.on_move = [&](PixelPoint to) { keeper.moved(window_, to); };
    keeper.window_created(window_);
    // Had the move been recorded, the previous position would have become 300,160 instead of
    // staying 200,120.
    EXPECT_EQ(keeper.table().at("main"), kSaved);

    // Each reported move pushes the current position into the previous one: after the first the
    // entry holds 500,400 with 300,160 before it, after the second 510,410 with 500,400.
    keeper.moved(window_, {500, 400});
    keeper.moved(window_, {510, 410});
    const WindowEntry& entry = keeper.table().at("main");
    EXPECT_EQ((PixelPoint{entry.x, entry.y}), (PixelPoint{510, 410}));
    EXPECT_EQ((PixelPoint{entry.prev_x, entry.prev_y}), (PixelPoint{500, 400}));
}

// A stored entry with only default values counts as no saved state. The first round runs without a
// file, the second with such an entry, and both have to behave alike.
TEST_F(WindowStateTest, NoSavedStateRecordsTheWindowAsItIsAndShowsIt) {
    for (const bool default_entry : {false, true}) {
        if (default_entry) put(WindowEntry{});
        FakeWindow window;
        // Taken while the window is still hidden. The keeper records it before showing it, so the
        // entry says visible false although the window is on screen by the end.
        const WindowEntry as_created = fresh(window);
        WindowStateKeeper keeper(file());
        keeper.window_created(window);
        EXPECT_EQ(window.changes, (std::vector<std::string>{"show", "focus"}));
        EXPECT_EQ(keeper.table().at("main"), as_created);
    }
}

TEST_F(WindowStateTest, AFailingStepEndsTheRestoreButTheWindowKeepsAnEntry) {
    put(kSaved);
    window_.fail_at = "size";
    WindowStateKeeper keeper(file());
    keeper.window_created(window_);
    EXPECT_EQ(window_.changes, (std::vector<std::string>{"decorated 1", "move 300,160"}));
    // The entry stays as saved, not as far as the restore came, so one failed start does not lose
    // the user's geometry.
    EXPECT_EQ(keeper.table().at("main"), kSaved);

    FakeWindow unqueryable;
    // There is no saved state here, so the keeper has to query the window to record it, and one of
    // those queries fails.
    unqueryable.fail_at = "is_visible";
    WindowStateKeeper fresh_keeper(fs::path(temp_.path()) / "none.json");
    fresh_keeper.window_created(unqueryable);
    // A partly answered set of queries is not used: the entry is the default one, with none of the
    // values that could be read.
    EXPECT_EQ(fresh_keeper.table().at("main"), WindowEntry{});
}

TEST_F(WindowStateTest, FollowsTheNormalGeometryOnly) {
    window_.visible = true;
    WindowStateKeeper keeper(file());
    keeper.window_created(window_);
    const WindowEntry before = keeper.table().at("main");

    window_.minimized = true;
    // The position and size reported for a minimized window say nothing about where it belongs.
    // Recording them would bring it back off screen with no size.
    keeper.moved(window_, {-32000, -32000});
    keeper.resized(window_, {0, 0});
    keeper.close_requested(window_);
    EXPECT_EQ(keeper.table().at("main"), before) << "minimized keeps the old geometry";

    window_.minimized = false;
    window_.maximized = true;
    // The event carries the maximized size. Keeping it out leaves the normal size to return to
    // when the window is restored and later unmaximized.
    keeper.resized(window_, {1920, 1050});
    EXPECT_EQ(keeper.table().at("main").width, before.width) << "maximized keeps the normal size";

    window_.resizable = false;  // then it does not count as maximized
    keeper.resized(window_, {1920, 1050});
    EXPECT_EQ(keeper.table().at("main").width, 1920u);
}

// A close request reads the window itself instead of relying on reported events, so changes that
// came without one are picked up.
TEST_F(WindowStateTest, RefreshTakesTheLiveStateAndSkipsZeroSizes) {
    WindowStateKeeper keeper(file());
    keeper.window_created(window_);
    window_.size = {0, 0};
    window_.position = {70, 80};
    window_.fullscreen = true;
    window_.decorated = false;
    keeper.close_requested(window_);
    // The size stays 1000x760 because the live one is zero, while position and flags are taken
    // over. The previous position remains 0,0, as a refresh is not a reported move.
    EXPECT_EQ(keeper.table().at("main"),
              (WindowEntry{1000, 760, 70, 80, 0, 0, false, true, false, true}));

    window_.maximized = true;
    window_.position = {0, 0};
    window_.size = {1920, 1050};
    keeper.close_requested(window_);
    // Once maximized, only the flag changes: size and position keep their last normal values,
    // 1000x760 at 70,80.
    EXPECT_EQ(keeper.table().at("main"),
              (WindowEntry{1000, 760, 70, 80, 0, 0, true, true, false, true}));
}

TEST_F(WindowStateTest, WritesTheTableAtTheEndWithTheTenMembersInOrder) {
    // The members stand in reverse order on purpose, so the fixed order in the output has to come
    // from the writer and not from the input.
    put(R"({"main": {"fullscreen": false, "decorated": true, "visible": true, "maximized": false,
             "prev_y": 0, "prev_x": 0, "y": 160, "x": 300, "height": 720, "width": 960,
             "extra": [1]},
             "other": {"width": 960, "height": 720, "x": 300, "y": 160, "prev_x": 200,
             "prev_y": 120, "maximized": false, "visible": true, "decorated": true,
             "fullscreen": false}})");
    WindowStateKeeper keeper(file());
    ASSERT_EQ(keeper.table().size(), 2u) << "unknown members are ignored on reading";
    keeper.window_created(window_);
    // This makes the entry 310,170 with 300,160 as the previous position. The line below then
    // moves the window without telling the keeper.
    keeper.moved(window_, {310, 170});
    window_.position = {320, 180};

    StateWindow* open[] = {&window_};
    // Writing refreshes the entries of the open windows first, which gives x 320 and y 180 while
    // the previous position stays 300,160. The entry "other" has no window and is written back as
    // it was read.
    EXPECT_TRUE(keeper.write(open).ok());
    EXPECT_EQ(test::file_text(file()),
              "{\n"
              "  \"main\": {\n"
              "    \"width\": 960,\n"
              "    \"height\": 720,\n"
              "    \"x\": 320,\n"
              "    \"y\": 180,\n"
              "    \"prev_x\": 300,\n"
              "    \"prev_y\": 160,\n"
              "    \"maximized\": false,\n"
              "    \"visible\": true,\n"
              "    \"decorated\": true,\n"
              "    \"fullscreen\": false\n"
              "  },\n"
              "  \"other\": {\n"
              "    \"width\": 960,\n"
              "    \"height\": 720,\n"
              "    \"x\": 300,\n"
              "    \"y\": 160,\n"
              "    \"prev_x\": 200,\n"
              "    \"prev_y\": 120,\n"
              "    \"maximized\": false,\n"
              "    \"visible\": true,\n"
              "    \"decorated\": true,\n"
              "    \"fullscreen\": false\n"
              "  }\n"
              "}");
}

TEST_F(WindowStateTest, AWindowThatCannotBeQueriedAtTheEndLeavesTheFileAsItWas) {
    put(kSaved);
    WindowStateKeeper keeper(file());
    keeper.window_created(window_);
    // Set only after the restore, so window_created succeeds and the first failure comes from the
    // queries made by write.
    window_.fail_at = "is_fullscreen";
    StateWindow* open[] = {&window_};
    EXPECT_FALSE(keeper.write(open).ok());
    // The write is given up before the file is touched, so the saved bytes remain exactly as they
    // were.
    EXPECT_EQ(test::file_text(file()), entry_text(kSaved));
}

TEST_F(WindowStateTest, AnythingWrongInTheFileDiscardsAllOfIt) {
    // Nine of the ten members, all valid. Each case adds its own ending, so the fault under test
    // is the only one in the text.
    const std::string good = R"("width": 960, "height": 720, "x": 300, "y": 160, "prev_x": 200,
        "prev_y": 120, "maximized": true, "visible": true, "decorated": true)";
    // The numeric cases sit just outside their ranges: 4294967296 is one more than an unsigned
    // 32-bit width can hold, and 2147483648 one more than a signed 32-bit x. A fraction, a sign on
    // the width, a number in quotes and 1e400, which is beyond a double, are refused as well.
    const std::string cases[] = {
        "{\"main\": {" + good + "}}",                                   // no fullscreen
        "{\"main\": {" + good + ", \"fullscreen\": false, \"x\": 1}}",  // x twice
        "{\"main\": {" + good + ", \"fullscreen\": false}, \"main\": {" + good +
            ", \"fullscreen\": false}}",                  // main twice
        "{\"main\": {" + good + ", \"fullscreen\": 0}}",  // not a boolean
        R"({"main": {"width": 960.5, "height": 720, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
            "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
        R"({"main": {"width": -960, "height": 720, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
            "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
        R"({"main": {"width": 4294967296, "height": 720, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
            "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
        R"({"main": {"width": 960, "height": 720, "x": 2147483648, "y": 0, "prev_x": 0,
            "prev_y": 0, "maximized": false, "visible": true, "decorated": true,
            "fullscreen": false}})",
        R"({"main": {"width": 1e400, "height": 720, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
            "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
        R"({"main": {"width": "960", "height": 720, "x": 0, "y": 0, "prev_x": 0, "prev_y": 0,
            "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})",
        R"({"main": []})",
        R"([])",
        R"({"main": {)",
        "",
    };
    for (const std::string& text : cases) {
        put(text);
        FakeWindow window;
        WindowStateKeeper keeper(file());
        EXPECT_TRUE(keeper.table().empty()) << text;
        keeper.window_created(window);
        // The saved flag maximized is true in several of the texts, so a partly used entry would
        // show up here as more than these two changes.
        EXPECT_EQ(window.changes, (std::vector<std::string>{"show", "focus"})) << text;
    }
    // The extremes of each range are valid.
    const std::string extremes = R"({"main": {"width": 4294967295, "height": 0,
        "x": -2147483648, "y": 2147483647, "prev_x": 0, "prev_y": 0, "maximized": false,
        "visible": true, "decorated": true, "fullscreen": false}})";
    ASSERT_TRUE(parse_window_table(extremes).has_value());
    // The top of the range has to come back unchanged, which it would not if widths were read
    // through a signed 32-bit type.
    EXPECT_EQ(parse_window_table(extremes)->at("main").width, 4294967295u);
}

TEST_F(WindowStateTest, ADamagedFileIsReplacedButAFileItCouldNotReadIsNot) {
    put("{\"main\": {");
    StateWindow* open[] = {&window_};
    window_.visible = true;
    {
        // In its own scope, so this keeper is gone before the file is replaced by a folder and the
        // second one starts afresh.
        WindowStateKeeper keeper(file());
        keeper.window_created(window_);
        EXPECT_TRUE(keeper.write(open).ok());
        EXPECT_EQ(test::file_text(file()), entry_text(fresh(window_)));
    }
    fs::remove(file());
    // A folder of the same name makes the reading itself fail. Unlike damaged text, what lies
    // there is unknown, so the keeper works without it and refuses to write.
    fs::create_directory(file());
    WindowStateKeeper keeper(file());
    keeper.window_created(window_);
    EXPECT_FALSE(keeper.write(open).ok());
    EXPECT_TRUE(fs::is_directory(file()));
}

}  // namespace
}  // namespace ov
