#include "host/cli/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace ov {
namespace {

// FNV-1a: a name that stays the same across builds, for the launcher and the window alike.
std::uint64_t stable_hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// How long a lock held by someone else is waited for: a launch's look takes microseconds,
// an ending viewer lets go within milliseconds; a viewer that runs on is not waited out.
constexpr int kLockTries = 40;
constexpr auto kLockRetry = std::chrono::milliseconds(5);

// Whether the open file `fd` is the file named `path` now.
bool is_file_at(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::optional<std::string> instance_lock_path(std::string_view runtime_dir, std::string_view bus_address,
                                              std::string_view app_id) {
    if (runtime_dir.empty() || runtime_dir.front() != '/' || bus_address.empty()) return std::nullopt;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stable_hash(bus_address)));
    std::string path(runtime_dir);
    if (path.back() != '/') path += '/';
    return path + std::string(app_id) + "-" + hash + ".lock";
}

bool viewer_may_be_running(const std::string& lock_path) {
    const UniqueFd fd(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    // No file: no viewer has ever taken the lock here.
    if (fd.get() < 0) return errno != ENOENT;
    // Held by another process: a viewer runs (or is just starting). Any other failure: ask the bus.
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0;
}

std::optional<InstanceLock> InstanceLock::take(const std::string& lock_path, const std::function<void()>& after_open) {
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        UniqueFd fd(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) return std::nullopt;
        if (after_open) after_open();
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) return std::nullopt;
            std::this_thread::sleep_for(kLockRetry);
            continue;
        }
        // An ending viewer removes its file before letting go of it: locked after that, the
        // file is one no launch will look at. The one at the path is taken instead.
        if (is_file_at(fd.get(), lock_path)) return InstanceLock(std::move(fd), lock_path);
    }
    return std::nullopt;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::move(other.fd_);
        path_ = std::move(other.path_);
    }
    return *this;
}

void InstanceLock::release() noexcept {
    // Removed while still held, so that no other viewer can have taken it meanwhile; a launch
    // that still opens the old file finds it free, as it is.
    if (fd_.get() >= 0) ::unlink(path_.c_str());
    fd_ = UniqueFd(-1);
}

}  // namespace ov
