#include "host/gtk/gtk.file_monitor.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

namespace ov::gtk {
namespace {

bool has_name(GFile* file, const std::string& name) {
    if (!file) return false;
    GCharPtr base(g_file_get_basename(file));
    return base && name == base.get();
}

}  // namespace

bool GioFileMonitor::watch(const std::string& path, std::function<void(FileEvent)> report) {
    stop();
    // A symbolic link is followed: editors write the file it points to.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    const GObjectPtr<GFile> file =
        adopt(g_file_new_for_path(error ? path.c_str() : target.c_str()));
    GObjectPtr<GFile> folder = adopt(g_file_get_parent(file.get()));
    GCharPtr name(g_file_get_basename(file.get()));
    if (!folder || !name) return false;
    GObjectPtr<GFileMonitor> monitor = adopt(g_file_monitor_directory(
        folder.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (!monitor) return false;

    monitor_ = std::move(monitor);
    folder_ = std::move(folder);
    name_ = name.get();
    report_ = std::move(report);
    handler_ = g_signal_connect(
        monitor_.get(), "changed",
        G_CALLBACK(+[](GFileMonitor*, GFile* changed, GFile* other, GFileMonitorEvent event,
                       GioFileMonitor* self) { self->on_changed(changed, other, event); }),
        this);
    return true;
}

void GioFileMonitor::stop() {
    if (!monitor_) return;
    g_signal_handler_disconnect(monitor_.get(), handler_);
    g_file_monitor_cancel(monitor_.get());
    handler_ = 0;
    monitor_ = {};
    folder_ = {};
    report_ = {};
}

void GioFileMonitor::on_changed(GFile* file, GFile* other, GFileMonitorEvent event) {
    const bool folder_event = file && g_file_equal(file, folder_.get());
    if (folder_event) {
        if (event != G_FILE_MONITOR_EVENT_DELETED && event != G_FILE_MONITOR_EVENT_UNMOUNTED &&
            event != G_FILE_MONITOR_EVENT_MOVED_OUT) {
            return;
        }
        // The report may end this watch; it is the last thing done here.
        const auto report = std::move(report_);
        stop();
        report(FileEvent::folder_gone);
        return;
    }
    // Every write is reported as a change of its own (GIO sends one that it held back
    // before the hint); a hint may also come seconds later for a file only created.
    if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT ||
        event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED ||
        event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT) {
        return;
    }
    if (has_name(file, name_) || has_name(other, name_)) report_(FileEvent::changed);
}

}  // namespace ov::gtk
