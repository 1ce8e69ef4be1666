/*
 * Passes the bridge's window calls on to the main window, asking window_ for the pointer each time
 * instead of storing it, so a window that has come or gone since is noticed. Without a window,
 * queries are empty, changes are dropped silently, and printing and export report an error.
 */
#include "host/gtk/gtk.window_proxy.hpp"

#include "host/config/app_config.hpp"

namespace ov::gtk {
namespace {
Error no_window() {
    return Error{ErrorKind::io, "the window main does not exist"};
}
}  // namespace

// Read from the configuration, so it works without a window too.
std::string WindowProxy::label() const {
    return std::string(app_config.window.label);
}

std::optional<Json> WindowProxy::query(std::string_view name) const {
    MainWindow* window = window_();
    return window ? window->query(name) : std::nullopt;
}

void WindowProxy::set_title(const std::string& title) {
    if (MainWindow* window = window_()) window->set_title(title);
}

void WindowProxy::set_theme(const std::optional<std::string>& theme) {
    if (MainWindow* window = window_()) window->set_theme(theme);
}

void WindowProxy::close() {
    if (MainWindow* window = window_()) window->close();
}

Status WindowProxy::print_page() {
    MainWindow* window = window_();
    return window ? window->print_page() : no_window();
}

void WindowProxy::export_pdf(const std::string& path, std::optional<pdf::Navigation> navigation,
                             std::function<void(Status)> done) {
    if (MainWindow* window = window_()) {
        window->export_pdf(path, std::move(navigation), std::move(done));
    } else {
        // Calls back before export_pdf returns.
        done(no_window());
    }
}

}  // namespace ov::gtk
