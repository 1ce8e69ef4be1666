#pragma once
// Live reload: the document the page shows is watched on disk, and once a change has
// settled the page is told to load it again. Editors save in several steps (truncate and
// write, or write a temporary file and rename it over the document), so changes are
// gathered: the page hears of them after a quiet spell without further changes, and a file
// that never stops changing is announced at most once per `kMaxWait`. A document that is
// gone when its changes settle is not announced: the page keeps what it shows, and hears
// of the document again when it reappears. Nor is one found empty while it still changes:
// that is a save caught between truncating the file and writing it. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/core/facilities.hpp"

namespace ov {

class LiveReload {
  public:
    static constexpr std::chrono::milliseconds kQuiet{250};
    static constexpr std::chrono::milliseconds kMaxWait{1000};

    using Announce = std::function<void(const std::string& path)>;
    // The size of the regular file at a path, or nothing when there is none.
    using FileSize = std::function<std::optional<std::uintmax_t>(const std::string& path)>;

    // `announce` gets the document's path, as the page named it, once its changes have
    // settled; `size` looks at the disk (by default the real one).
    LiveReload(FileMonitor& monitor, Timers& timers, Announce announce, FileSize size = {});
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // The page has read the document at `path` to show it: from now on that one is watched.
    void document_read(const std::string& path);

  private:
    void on_event(FileEvent event);
    void settle(bool quiet);
    void cancel_timers();

    FileMonitor& monitor_;
    Timers& timers_;
    Announce announce_;
    FileSize size_;
    std::optional<std::string> shown_;
    bool watching_ = false;
    Timers::Id quiet_ = 0;     // the quiet spell after the latest change
    Timers::Id deadline_ = 0;  // the longest wait since the first change not yet announced
};

}  // namespace ov
