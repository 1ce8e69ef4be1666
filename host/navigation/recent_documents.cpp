#include "host/navigation/recent_documents.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "host/url/file_url.hpp"

namespace ov {

std::vector<std::string> pick_recent_documents(std::vector<RecentEntry> entries,
                                               const FileProbe& probe, std::size_t limit) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecentEntry& a, const RecentEntry& b) { return a.used > b.used; });
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const RecentEntry& entry : entries) {
        if (paths.size() >= limit) break;
        // The name first: the list holds every kind of file, and a look at the disk may hang
        // (a network mount) or cost a disk's wake-up.
        const std::optional<std::string> path = file_url_to_path(entry.uri);
        if (!path || !has_markdown_extension(*path)) continue;
        // A drop's rule: a local file: URI of a Markdown document the viewer can show.
        const DropVerdict verdict = decide_drop({entry.uri}, probe);
        if (!verdict.act || verdict.target.action != TargetAction::show) continue;
        if (seen.insert(verdict.target.path).second) paths.push_back(verdict.target.path);
    }
    return paths;
}

std::vector<std::string> recent_labels(const std::vector<std::string>& paths) {
    const auto split = [](const std::string& path) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return std::pair<std::string, std::string>{".", path};
        return std::pair<std::string, std::string>{slash == 0 ? "/" : path.substr(0, slash),
                                                   path.substr(slash + 1)};
    };
    std::map<std::string, int> names;
    for (const std::string& path : paths) ++names[split(path).second];
    std::vector<std::string> labels;
    for (const std::string& path : paths) {
        const auto [folder, name] = split(path);
        labels.push_back(names[name] > 1 ? name + " \u2014 " + folder : name);
    }
    return labels;
}

}  // namespace ov
