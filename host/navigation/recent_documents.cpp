#include "host/navigation/recent_documents.hpp"

#include <algorithm>
#include <set>

namespace ov {

std::vector<std::string> pick_recent_documents(std::vector<RecentEntry> entries,
                                               const FileProbe& probe, std::size_t limit) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecentEntry& a, const RecentEntry& b) { return a.used > b.used; });
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const RecentEntry& entry : entries) {
        if (paths.size() >= limit) break;
        // A drop's rule: a local file: URI of a Markdown document the viewer can show.
        const DropVerdict verdict = decide_drop({entry.uri}, probe);
        if (!verdict.act || verdict.target.action != TargetAction::show) continue;
        if (seen.insert(verdict.target.path).second) paths.push_back(verdict.target.path);
    }
    return paths;
}

}  // namespace ov
