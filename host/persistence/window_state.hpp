#pragma once
// Keeps the windows' geometry between runs: reads the window state file once when made,
// applies a window's saved entry when the window is created, follows its moves and resizes,
// refreshes the entry when it is asked to close, and writes the table at the end of the
// application. Used on the shell's main thread, which delivers the window's events.
#include <filesystem>
#include <span>
#include <string>

#include "host/persistence/file_io.hpp"
#include "host/core/facilities.hpp"
#include "host/persistence/window_entry.hpp"

namespace ov {

inline constexpr std::string_view kWindowStateFileName = ".window-state.json";

class WindowStateKeeper {
  public:
    // A missing, unreadable or invalid file gives an empty table, silently.
    explicit WindowStateKeeper(std::filesystem::path file);

    // Applies the saved entry (or records the window's own state when there is none) and
    // shows the window; a failing step leaves the rest unapplied. The window has an entry
    // afterwards either way.
    void window_created(StateWindow& window);
    void moved(StateWindow& window, PixelPoint position);
    void resized(StateWindow& window, PixelSize size);
    void close_requested(StateWindow& window);
    // At the end of the application: refreshes the entries of the windows still open, then
    // writes the whole table. Nothing is written when a refresh fails.
    Status write(std::span<StateWindow* const> open_windows);

    const WindowTable& table() const { return table_; }

  private:
    bool apply_saved(StateWindow& window);
    bool refresh(StateWindow& window);

    std::filesystem::path file_;
    WindowTable table_;
    // Why the file must not be written over: it exists but could not be read.
    std::string foreign_;
    // Held while a saved entry is applied, so that the moves and resizes it causes are not
    // taken for the user's.
    bool restoring_ = false;
};

}  // namespace ov
