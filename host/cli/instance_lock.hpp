#pragma once
// Whether a viewer already runs in this session, known without asking the session bus.
// The viewer that owns the session's name holds a lock on a file in the user's runtime folder
// for as long as it runs; a launch that can take the same lock knows that none runs and
// starts the window at once, instead of paying a bus connection only to hear "nobody". A
// lock held means a viewer may run: the launch then asks the bus, which has the last word.
// The kernel drops the lock with its holder, so a viewer that crashed leaves nothing stale.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/files/unique_fd.hpp"

namespace ov {

// The lock file of one application id on one session bus, in the runtime folder; none when
// either the folder or the bus address is unknown (no lock is used then).
std::optional<std::string> instance_lock_path(std::string_view runtime_dir, std::string_view bus_address,
                                              std::string_view app_id);

// False only when the lock file can be locked now: no viewer of this session holds it.
bool viewer_may_be_running(const std::string& lock_path);

// The running viewer's hold on the lock; released when destroyed (the file is removed then)
// or when the process ends. Not inherited by the processes the viewer starts.
class InstanceLock {
  public:
    // Takes the lock, creating the file (owner only) when needed; nullopt when it cannot.
    // A launch's brief look at the lock, or a viewer still ending, holds it for a moment: the
    // lock is tried again for a while. The file locked is the one at the path when it is
    // locked, not one an ending viewer removed meanwhile. `after_open` runs between opening
    // the file and locking it (where tests put the rival that races).
    static std::optional<InstanceLock> take(const std::string& lock_path,
                                            const std::function<void()>& after_open = {});

    InstanceLock(InstanceLock&&) noexcept = default;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    ~InstanceLock() { release(); }

  private:
    void release() noexcept;

    InstanceLock(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
    UniqueFd fd_;
    std::string path_;
};

}  // namespace ov
