/*
 * Mirrors live windows into a table keyed by window label and saves that table as one file. The
 * constructor fills the table, window_created() applies an entry or records a fresh one, and
 * moved() and resized() then update only entries that already exist. close_requested() and write()
 * go through refresh(), which asks the window for its state instead of relying on events. Two
 * members steer this: restoring_ mutes the event handlers during a restore, and a non-empty
 * foreign_ blocks the final write.
 */
#include "host/persistence/window_state.hpp"

#include <cstdint>

namespace ov {
namespace {

// Clears the flag on each early return of apply_saved(). It resets to false, not to the former
// value, so two guards on one flag must not nest.
class RestoringGuard {
  public:
    explicit RestoringGuard(bool& held) : held_(held) { held_ = true; }
    RestoringGuard(const RestoringGuard&) = delete;
    RestoringGuard& operator=(const RestoringGuard&) = delete;
    ~RestoringGuard() { held_ = false; }

  private:
    bool& held_;
};

// Whether one of the four corners of the saved rectangle lies on the monitor; the right
// and bottom edges belong to the next monitor.
bool holds_a_corner(const MonitorArea& monitor, const WindowEntry& entry) {
    // The sums are made in 64 bits, so a large saved position plus a width does not overflow. With
    // a 1920x1080 monitor at 0,0, a window at x 1900, y 100 has its top left corner inside; at x
    // 1920 it does not.
    const std::int64_t left = monitor.origin.x;
    const std::int64_t top = monitor.origin.y;
    const std::int64_t right = left + monitor.size.width;
    const std::int64_t bottom = top + monitor.size.height;
    const auto inside = [&](std::int64_t x, std::int64_t y) {
        return left <= x && x < right && top <= y && y < bottom;
    };
    const std::int64_t x0 = entry.x;
    const std::int64_t y0 = entry.y;
    const std::int64_t x1 = x0 + entry.width;
    const std::int64_t y1 = y0 + entry.height;
    return inside(x0, y0) || inside(x1, y0) || inside(x0, y1) || inside(x1, y1);
}

}  // namespace

WindowStateKeeper::WindowStateKeeper(std::filesystem::path file) : file_(std::move(file)) {
    FileContent content = read_file(file_);
    // Only this case blocks write(). Content that is read but does not parse leaves the table
    // empty and foreign_ unset, so the next write replaces the file.
    if (content.kind == FileContent::Kind::unreadable) foreign_ = std::move(content.failure);
    if (content.kind != FileContent::Kind::read) return;
    if (auto table = parse_window_table(content.bytes)) table_ = std::move(*table);
}

void WindowStateKeeper::window_created(StateWindow& window) {
    const std::string label = window.label();
    apply_saved(window);  // a failure only ends the restore early
    // apply_saved() can return before it stores an entry. Without this blank one, moved() and
    // resized() would ignore the window and write() would skip it.
    if (!table_.contains(label)) table_.emplace(label, WindowEntry{});
}

bool WindowStateKeeper::apply_saved(StateWindow& window) {
    RestoringGuard guard(restoring_);
    const std::string label = window.label();
    bool show = true;
    const auto saved = table_.find(label);
    // A default entry, such as the blank one window_created() adds after a failed query, counts as
    // nothing saved, so the window's own state is recorded instead.
    if (saved != table_.end() && !saved->second.is_default()) {
        const WindowEntry entry = saved->second;
        if (!window.set_decorated(entry.decorated)) return false;
        const auto monitors = window.monitors();
        if (!monitors) return false;
        // For a maximized window x and y can hold the maximized position. If it stood at 200,150
        // and maximizing moved it to 0,0, moved() left 0,0 in x and y and 200,150 in the prev
        // pair, which is where it should return to.
        const PixelPoint corner =
            entry.maximized ? PixelPoint{entry.prev_x, entry.prev_y} : PixelPoint{entry.x, entry.y};
        // When no monitor holds a corner, for instance after a screen was unplugged, the position
        // is not applied. A window straddling two monitors gets the same call twice, to the same
        // effect.
        for (const MonitorArea& monitor : *monitors) {
            if (holds_a_corner(monitor, entry) && !window.set_outer_position(corner)) return false;
        }
        // No window can be 0 pixels wide; such a size is not applied.
        if (entry.width > 0 && entry.height > 0 &&
            !window.set_inner_size({entry.width, entry.height})) {
            return false;
        }
        if (entry.maximized && !window.maximize()) return false;
        if (!window.set_fullscreen(entry.fullscreen)) return false;
        show = entry.visible;
    } else {
        const auto size = window.inner_size();
        const auto position = window.outer_position();
        const auto maximized = window.is_maximized();
        const auto visible = window.is_visible();
        const auto decorated = window.is_decorated();
        const auto fullscreen = window.is_fullscreen();
        // All six answers are needed before anything is stored, so a failed query leaves no
        // half-filled entry here.
        if (!size || !position || !maximized || !visible || !decorated || !fullscreen) {
            return false;
        }
        table_[label] = WindowEntry{size->width, size->height, position->x, position->y, 0, 0,
                                    *maximized,  *visible,     *decorated,  *fullscreen};
    }
    if (show && !(window.show() && window.focus())) return false;
    return true;
}

void WindowStateKeeper::moved(StateWindow& window, PixelPoint position) {
    if (restoring_) return;
    const auto entry = table_.find(window.label());
    // A failed query counts as minimized, so a doubtful position is not recorded.
    if (entry == table_.end() || window.is_minimized().value_or(true)) return;
    // The old position must be saved before x and y are overwritten; apply_saved() uses it for
    // maximized windows.
    entry->second.prev_x = entry->second.x;
    entry->second.prev_y = entry->second.y;
    entry->second.x = position.x;
    entry->second.y = position.y;
}

void WindowStateKeeper::resized(StateWindow& window, PixelSize size) {
    if (restoring_) return;
    const auto entry = table_.find(window.label());
    if (entry == table_.end() || window.is_minimized().value_or(true)) return;
    // Only a window that could be restored from the maximized state counts as maximized.
    const auto maximized = window.is_maximized();
    const auto decorated = window.is_decorated();
    const auto resizable = window.is_resizable();
    if (!maximized || !decorated || !resizable) return;
    // Skipping here keeps the normal size in the entry while the window is maximized. A maximized
    // window without decorations or with a fixed size still has its size recorded.
    if (*maximized && *decorated && *resizable) return;
    entry->second.width = size.width;
    entry->second.height = size.height;
}

void WindowStateKeeper::close_requested(StateWindow& window) {
    refresh(window);  // a failure keeps what was recorded before
}

// Stores each answer as it arrives, so a false result can leave the earlier fields updated and the
// later ones old. A label without an entry gets one.
bool WindowStateKeeper::refresh(StateWindow& window) {
    WindowEntry& entry = table_[window.label()];
    const auto maximized = window.is_maximized();
    const auto minimized = window.is_minimized();
    if (!maximized || !minimized) return false;
    entry.maximized = *maximized;
    const auto fullscreen = window.is_fullscreen();
    if (!fullscreen) return false;
    entry.fullscreen = *fullscreen;
    const auto decorated = window.is_decorated();
    if (!decorated) return false;
    entry.decorated = *decorated;
    const auto visible = window.is_visible();
    if (!visible) return false;
    entry.visible = *visible;
    // A maximized or minimized window keeps the normal geometry it had before.
    if (*maximized || *minimized) return true;
    const auto size = window.inner_size();
    if (!size) return false;
    // An empty size is not recorded; the entry keeps its former width and height.
    if (size->width > 0 && size->height > 0) {
        entry.width = size->width;
        entry.height = size->height;
    }
    const auto position = window.outer_position();
    if (!position) return false;
    entry.x = position->x;
    entry.y = position->y;
    return true;
}

// The refreshes come first, so a window that cannot be queried is reported even when foreign_
// would have blocked the write anyway.
Status WindowStateKeeper::write(std::span<StateWindow* const> open_windows) {
    for (StateWindow* window : open_windows) {
        if (!table_.contains(window->label())) continue;
        if (!refresh(*window)) {
            return Error{ErrorKind::io, file_.string() + ": not written, the window " +
                                            window->label() + " could not be queried"};
        }
    }
    if (!foreign_.empty()) {
        return Error{ErrorKind::io, foreign_ + " (left as it is: it could not be read)"};
    }
    return write_file_atomically(file_, window_table_text(table_));
}

}  // namespace ov
