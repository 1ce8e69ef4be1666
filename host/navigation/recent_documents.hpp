#pragma once
// Which entries of the desktop's recently used list the "Otevřít nedávné" submenu offers:
// local Markdown documents that still exist, the most recently used first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/navigation/local_target.hpp"

namespace ov {

inline constexpr std::size_t kRecentDocumentsShown = 10;

struct RecentEntry {
    std::string uri;        // as the list holds it: "file:///home/u/a%20b.md"
    std::int64_t used = 0;  // when it was last used (seconds); larger is newer
};

// The paths of at most `limit` entries: local "file:" URIs of Markdown documents that are
// regular files now, newest first, each path once. Only entries named as Markdown documents
// are probed.
std::vector<std::string> pick_recent_documents(std::vector<RecentEntry> entries,
                                               const FileProbe& probe,
                                               std::size_t limit = kRecentDocumentsShown);

// The menu's label for each path: its file name, and where two or more share a name, the
// name followed by its folder ("notes.md — /home/u/b"), so that the items can be told apart.
std::vector<std::string> recent_labels(const std::vector<std::string>& paths);

}  // namespace ov
