#pragma once
// The window state keeper joined to the GTK window: the window as the keeper sees it (all in
// physical pixels, logical × the window's scale factor), and the window's signals that feed
// the keeper: moves and resizes, state changes, the close request and the window's end.
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/core/facilities.hpp"
#include "host/persistence/window_state.hpp"

namespace ov::gtk {

class GtkStateWindow final : public StateWindow {
  public:
    explicit GtkStateWindow(GtkWindow* window) : window_(window) {}

    // The window is gone: every query answers nothing and every change fails from here on.
    void forget() { window_ = nullptr; }
    bool present() const { return window_ != nullptr; }
    // What the latest restore asked for, to tell its configure events from the user's.
    const std::optional<PixelPoint>& applied_position() const { return applied_position_; }
    const std::optional<PixelSize>& applied_size() const { return applied_size_; }

    std::string label() const override;
    std::optional<PixelSize> inner_size() const override;
    std::optional<PixelPoint> outer_position() const override;
    std::optional<bool> is_maximized() const override;
    std::optional<bool> is_minimized() const override;
    std::optional<bool> is_fullscreen() const override;
    std::optional<bool> is_decorated() const override;
    std::optional<bool> is_resizable() const override;
    std::optional<bool> is_visible() const override;
    std::optional<std::vector<MonitorArea>> monitors() const override;

    bool set_decorated(bool decorated) override;
    bool set_outer_position(PixelPoint position) override;
    bool set_inner_size(PixelSize size) override;
    bool maximize() override;
    bool set_fullscreen(bool fullscreen) override;
    bool show() override;
    bool focus() override;

  private:
    int scale() const;
    std::optional<GdkWindowState> state() const;

    GtkWindow* window_;  // owned by GTK's list of toplevels
    std::optional<PixelPoint> applied_position_;
    std::optional<PixelSize> applied_size_;
};

// Restores the window's saved state and shows it, then reports the window's changes to the
// keeper until the window or this link ends.
class WindowStateLink {
  public:
    WindowStateLink(WindowStateKeeper& keeper, GtkWindow* window);
    ~WindowStateLink();
    WindowStateLink(const WindowStateLink&) = delete;
    WindowStateLink& operator=(const WindowStateLink&) = delete;

    // The window as the keeper sees it, or null once it is gone.
    StateWindow* open_window() { return state_window_.present() ? &state_window_ : nullptr; }

  private:
    void on_configure();
    void on_state_changed(const GdkEventWindowState& event);
    void end_settling();

    WindowStateKeeper& keeper_;
    GtkWindow* window_;
    GtkStateWindow state_window_;
    // GTK applies the restored geometry later, in configure events of its own. Until they
    // have shown the applied geometry (or a short while has passed), they are not the user's.
    bool settling_ = false;
    guint settle_timeout_ = 0;
    // The geometry last reported to the keeper.
    std::optional<PixelPoint> last_position_;
    std::optional<PixelSize> last_size_;
};

}  // namespace ov::gtk
