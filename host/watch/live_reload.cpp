#include "host/watch/live_reload.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

namespace ov {
namespace {

std::optional<std::uintmax_t> regular_file_size(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

}  // namespace

LiveReload::LiveReload(FileMonitor& monitor, Timers& timers, Announce announce, FileSize size)
    : monitor_(monitor),
      timers_(timers),
      announce_(std::move(announce)),
      size_(size ? std::move(size) : FileSize(regular_file_size)) {}

LiveReload::~LiveReload() {
    cancel_timers();
    if (watching_) monitor_.stop();
}

void LiveReload::document_read(const std::string& path) {
    // Reading the shown document again (a reload) keeps its watch and what it has gathered.
    if (shown_ == path && watching_) return;
    cancel_timers();
    shown_ = path;
    watching_ = monitor_.watch(path, [this](FileEvent event) { on_event(event); });
}

void LiveReload::on_event(FileEvent event) {
    if (event == FileEvent::folder_gone) {
        cancel_timers();
        monitor_.stop();
        watching_ = false;
        return;
    }
    if (quiet_ != 0) timers_.cancel(quiet_);
    quiet_ = timers_.start(kQuiet, [this] { settle(true); });
    if (deadline_ == 0) deadline_ = timers_.start(kMaxWait, [this] { settle(false); });
}

void LiveReload::settle(bool quiet) {
    cancel_timers();
    if (!shown_) return;
    // In the middle of a rename or a deletion there is nothing to read; the file's return
    // is another change.
    const std::optional<std::uintmax_t> size = size_(*shown_);
    if (!size || (*size == 0 && !quiet)) return;
    announce_(*shown_);
}

void LiveReload::cancel_timers() {
    if (quiet_ != 0) timers_.cancel(quiet_);
    if (deadline_ != 0) timers_.cancel(deadline_);
    quiet_ = 0;
    deadline_ = 0;
}

}  // namespace ov
