#include "host/markdown/tag_depth.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace ov {
namespace {

constexpr std::array<std::string_view, 14> kVoidElements = {
    "area",  "base", "br",   "col",   "embed",  "hr",    "img",
    "input", "link", "meta", "param", "source", "track", "wbr",
};

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_name_char(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '-';
}
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The elements still open, innermost last. Each distinct name has one record counting its
// open elements, so that an end tag without an open element of its name costs one lookup
// instead of a search through the whole stack.
class OpenElements {
  public:
    void open(const std::string& name) {
        NameRecord& record = records_[name];
        ++record.open;
        stack_.push_back(&record);
    }

    void close(const std::string& name) {
        const auto found = records_.find(name);
        if (found == records_.end() || found->second.open == 0) return;
        const NameRecord* const target = &found->second;
        // Every element pushed is popped at most once, so the pops stay linear overall.
        for (;;) {
            NameRecord* const innermost = stack_.back();
            stack_.pop_back();
            --innermost->open;
            if (innermost == target) return;
        }
    }

    std::size_t depth() const { return stack_.size(); }

  private:
    struct NameRecord {
        std::size_t open = 0;
    };
    // Node-based, so the stack's pointers stay valid as names are added.
    std::unordered_map<std::string, NameRecord> records_;
    std::vector<NameRecord*> stack_;
};

}  // namespace

int tag_depth(std::string_view html) {
    OpenElements open;
    std::size_t deepest = 0;
    std::string name;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        std::size_t i = at + 1;
        const bool closing = i < html.size() && html[i] == '/';
        if (closing) ++i;
        if (i >= html.size() || !is_ascii_letter(html[i])) {
            ++at;
            continue;
        }
        const std::size_t name_start = i;
        while (i < html.size() && is_name_char(html[i])) ++i;
        const std::size_t name_end = i;
        const std::size_t tag_end = html.find('>', name_end);
        // Without a ">" ahead no later "<" starts a tag either: stopping here keeps a text
        // of many unfinished tags linear.
        if (tag_end == std::string_view::npos) break;
        const bool self_closing = tag_end > name_end && html[tag_end - 1] == '/';

        name.assign(html.substr(name_start, name_end - name_start));
        std::ranges::transform(name, name.begin(), ascii_lower);
        if (closing) {
            open.close(name);
        } else if (!self_closing && std::ranges::find(kVoidElements, name) == kVoidElements.end()) {
            open.open(name);
            deepest = std::max(deepest, open.depth());
        }
        at = tag_end + 1;
    }
    return static_cast<int>(std::min<std::size_t>(deepest, INT_MAX));
}

}  // namespace ov
