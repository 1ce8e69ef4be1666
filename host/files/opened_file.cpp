/*
 * Guards one optional path with a mutex; reading and emptying share one lock, so no stored path is
 * taken twice.
 */
#include "host/files/opened_file.hpp"

#include <utility>

namespace ov {

void OpenedFile::replace(std::string path) {
    const std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

std::optional<std::string> OpenedFile::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(path_, std::nullopt);
}

}  // namespace ov
