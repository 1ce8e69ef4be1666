/*
 * Joins a GTK window to the keeper of its saved state. GtkStateWindow converts between GTK's
 * logical pixels and the keeper's physical ones and remembers the geometry it last asked for.
 * WindowStateLink connects the signals, lets the keeper restore the window and makes sure it is
 * shown. Configure events are then held back until they match the remembered geometry or a time
 * limit passes; after that, changes go to the keeper. Once the window is destroyed, the wrapper
 * drops its pointer and its calls fail harmlessly.
 */
#include "host/gtk/gtk.window_state.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "host/config/app_config.hpp"

namespace ov::gtk {
namespace {

// Ends the wait when the window manager does not grant exactly the geometry asked for; without a
// limit the user's own moves would stay ignored.
constexpr guint kSettleLimitMs = 1000;

// Division drops the remainder: 801 physical pixels at scale 2 give 400. The clamp to half the int
// range keeps the narrowing from overflowing, so 4294967295 at scale 1 becomes 1073741823.
int to_logical(std::int64_t physical, int scale) {
    const std::int64_t logical = physical / std::max(scale, 1);
    return static_cast<int>(std::clamp<std::int64_t>(logical, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

// Negative input counts as 0, since the unsigned cast would turn it into a huge size. An odd
// physical size does not survive the round trip at scale 2: 801 becomes 400 and comes back as 800.
std::uint32_t to_physical_size(int logical, int scale) {
    return static_cast<std::uint32_t>(std::max(logical, 0)) * static_cast<std::uint32_t>(scale);
}

}  // namespace

// At least 1, so it can be used as a divisor, and 1 when the window is gone.
int GtkStateWindow::scale() const {
    return window_ ? std::max(gtk_widget_get_scale_factor(GTK_WIDGET(window_)), 1) : 1;
}

// A window that is not realized yet has no GdkWindow and reports no flags; nullopt is kept for a
// window that is gone.
std::optional<GdkWindowState> GtkStateWindow::state() const {
    if (!window_) return std::nullopt;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
    return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

std::string GtkStateWindow::label() const {
    return std::string(app_config.window.label);
}

std::optional<PixelSize> GtkStateWindow::inner_size() const {
    if (!window_) return std::nullopt;
    int width = 0;
    int height = 0;
    gtk_window_get_size(window_, &width, &height);
    return PixelSize{to_physical_size(width, scale()), to_physical_size(height, scale())};
}

std::optional<PixelPoint> GtkStateWindow::outer_position() const {
    if (!window_) return std::nullopt;
    int x = 0;
    int y = 0;
    gtk_window_get_position(window_, &x, &y);
    return PixelPoint{x * scale(), y * scale()};
}

std::optional<bool> GtkStateWindow::is_maximized() const {
    if (!window_) return std::nullopt;
    return gtk_window_is_maximized(window_) == TRUE;
}

std::optional<bool> GtkStateWindow::is_minimized() const {
    const auto flags = state();
    if (!flags) return std::nullopt;
    return (*flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

std::optional<bool> GtkStateWindow::is_fullscreen() const {
    const auto flags = state();
    if (!flags) return std::nullopt;
    return (*flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

std::optional<bool> GtkStateWindow::is_decorated() const {
    if (!window_) return std::nullopt;
    return gtk_window_get_decorated(window_) == TRUE;
}

std::optional<bool> GtkStateWindow::is_resizable() const {
    if (!window_) return std::nullopt;
    return gtk_window_get_resizable(window_) == TRUE;
}

std::optional<bool> GtkStateWindow::is_visible() const {
    if (!window_) return std::nullopt;
    return gtk_widget_get_visible(GTK_WIDGET(window_)) == TRUE;
}

std::optional<std::vector<MonitorArea>> GtkStateWindow::monitors() const {
    if (!window_) return std::nullopt;
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    std::vector<MonitorArea> areas;
    // The window's own factor is applied to all monitors, which keeps them in the same coordinates
    // as outer_position: at factor 2, a monitor starting at logical x 1920 is listed at 3840.
    const int factor = scale();
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
        GdkRectangle frame;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, index), &frame);
        areas.push_back({{frame.x * factor, frame.y * factor},
                         {to_physical_size(frame.width, factor), to_physical_size(frame.height, factor)}});
    }
    return areas;
}

// As in the other setters, true means only that GTK was asked; the window manager may act later or
// not at all.
bool GtkStateWindow::set_decorated(bool decorated) {
    if (!window_) return false;
    gtk_window_set_decorated(window_, decorated);
    return true;
}

bool GtkStateWindow::set_outer_position(PixelPoint position) {
    if (!window_) return false;
    gtk_window_move(window_, to_logical(position.x, scale()), to_logical(position.y, scale()));
    applied_position_ = position;
    return true;
}

bool GtkStateWindow::set_inner_size(PixelSize size) {
    if (!window_) return false;
    // A size larger than the work area of the window's monitor (a file from a bigger screen,
    // or a damaged one) is cut down to that area; GTK would otherwise ask for it as it is.
    const int factor = scale();
    int width = to_logical(size.width, factor);
    int height = to_logical(size.height, factor);
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    int x = 0;
    int y = 0;
    gtk_window_get_position(window_, &x, &y);
    // The limit comes from the monitor at the corner GTK reports now, so the position in force
    // when this is called matters.
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y)) {
        GdkRectangle work;
        gdk_monitor_get_workarea(monitor, &work);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. At scale 1, a width of 3000 on a 1920 wide work area becomes 1920, and 0
        // becomes 1, as GTK wants a positive size.
        width = std::clamp(width, 1, std::max(work.width, 1));
        height = std::clamp(height, 1, std::max(work.height, 1));
    }
    gtk_window_resize(window_, width, height);
    // Records the size after the cut and the rounding, because on_configure compares it with what
    // inner_size reports. At scale 2 a wish for 801 is stored as 800; 801 itself could not be
    // matched.
    applied_size_ = PixelSize{to_physical_size(width, factor), to_physical_size(height, factor)};
    return true;
}

bool GtkStateWindow::maximize() {
    if (!window_) return false;
    gtk_window_maximize(window_);
    return true;
}

bool GtkStateWindow::set_fullscreen(bool fullscreen) {
    if (!window_) return false;
    if (fullscreen) {
        gtk_window_fullscreen(window_);
    } else {
        gtk_window_unfullscreen(window_);
    }
    return true;
}

bool GtkStateWindow::show() {
    if (!window_) return false;
    gtk_widget_show(GTK_WIDGET(window_));
    return true;
}

bool GtkStateWindow::focus() {
    if (!window_) return false;
    // Does more than move the focus: it also shows a hidden window and asks for a minimized one to
    // be restored and raised.
    gtk_window_present(window_);
    return true;
}

WindowStateLink::WindowStateLink(WindowStateKeeper& keeper, GtkWindow* window)
    : keeper_(keeper), window_(window), state_window_(window) {
    g_signal_connect(window_, "configure-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, WindowStateLink* self) -> gboolean {
                         self->on_configure();
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event,
                                    WindowStateLink* self) -> gboolean {
                         self->on_state_changed(*event);
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "delete-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, WindowStateLink* self) -> gboolean {
                         // The keeper is told while the window still exists and its geometry can
                         // be read. Returning FALSE lets the close go on, which by default
                         // destroys the window.
                         self->keeper_.close_requested(self->state_window_);
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, WindowStateLink* self) {
                         // The timer stops first, then both raw pointers are dropped, so neither
                         // the destructor nor a later query touches the destroyed window.
                         self->end_settling();
                         self->state_window_.forget();
                         self->window_ = nullptr;
                     }),
                     this);

    keeper_.window_created(state_window_);
    // The viewer has no other window to bring a hidden one back from.
    if (window_ && !gtk_widget_get_visible(GTK_WIDGET(window_))) state_window_.show();
    // Only a restore that set a position or size has events to wait for; otherwise configure
    // events count from the first one.
    if (state_window_.applied_position() || state_window_.applied_size()) {
        settling_ = true;
        settle_timeout_ = g_timeout_add(kSettleLimitMs,
                                        +[](gpointer data) -> gboolean {
                                            auto* self = static_cast<WindowStateLink*>(data);
                                            // The source ends by returning G_SOURCE_REMOVE, so its
                                            // id is zeroed to keep end_settling from removing it a
                                            // second time.
                                            self->settle_timeout_ = 0;
                                            self->settling_ = false;
                                            return G_SOURCE_REMOVE;
                                        },
                                        this);
    }
}

WindowStateLink::~WindowStateLink() {
    end_settling();
    // The handlers hold a raw pointer to this link, so they must be gone before it is; after the
    // destroy signal window_ is null and there is nothing left to disconnect.
    if (window_) g_signal_handlers_disconnect_by_data(window_, this);
}

void WindowStateLink::end_settling() {
    settling_ = false;
    // Zeroing the id as it is taken makes a repeated call harmless.
    if (settle_timeout_ != 0) g_source_remove(std::exchange(settle_timeout_, 0));
}

void WindowStateLink::on_configure() {
    const auto position = state_window_.outer_position();
    const auto size = state_window_.inner_size();
    if (!position || !size) return;
    if (settling_) {
        const auto& position_wanted = state_window_.applied_position();
        const auto& size_wanted = state_window_.applied_size();
        // Position and size must match in the same event, and one that was not restored counts as
        // matched. The geometry reached becomes the baseline, so a repeated event reports nothing.
        // If the time limit ends the wait instead, the baseline is still empty and the next event
        // reports both.
        if ((!position_wanted || *position_wanted == *position) &&
            (!size_wanted || *size_wanted == *size)) {
            end_settling();
            last_position_ = *position;
            last_size_ = *size;
        }
        return;
    }
    // Only real changes count: a resize also reports the unchanged corner, and a second
    // report of the same corner would overwrite the corner before the latest move.
    if (position != last_position_) keeper_.moved(state_window_, *position);
    // Growing from 800 × 600 to 900 × 600 with the corner in place therefore reports a resize and
    // no move.
    if (size != last_size_) keeper_.resized(state_window_, *size);
    last_position_ = *position;
    last_size_ = *size;
}

void WindowStateLink::on_state_changed(const GdkEventWindowState& event) {
    constexpr auto kGeometryStates = GdkWindowState(GDK_WINDOW_STATE_MAXIMIZED |
                                                    GDK_WINDOW_STATE_FULLSCREEN |
                                                    GDK_WINDOW_STATE_ICONIFIED);
    // The mask holds the flags that changed, on entering a state as well as on leaving it. Changes
    // of other flags, such as focus, stop here.
    if ((event.changed_mask & kGeometryStates) == 0 || settling_) return;
    // Back in the normal state, the size it reports is the normal size again, even when
    // its configure event came before this change.
    last_size_.reset();
    // The last position is kept, so a move is reported only if the corner really differs.
    on_configure();
}

}  // namespace ov::gtk
