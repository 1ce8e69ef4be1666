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
// regular files now, newest first, each path once.
std::vector<std::string> pick_recent_documents(std::vector<RecentEntry> entries,
                                               const FileProbe& probe,
                                               std::size_t limit = kRecentDocumentsShown);

}  // namespace ov
