#pragma once
// The path of the last document handed over by the system and not yet taken by the page.
// Filled by open-document requests, emptied by the launch-file command; safe from any thread.
#include <mutex>
#include <optional>
#include <string>

namespace ov {

class OpenedFile {
  public:
    OpenedFile() = default;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // Stores the path, replacing one that was not taken yet.
    void replace(std::string path);

    // Returns the stored path and leaves the record empty.
    std::optional<std::string> take();

  private:
    std::mutex mutex_;
    std::optional<std::string> path_;
};

}  // namespace ov
