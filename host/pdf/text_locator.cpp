#include "host/pdf/text_locator.hpp"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ov::pdf {
namespace {

// How far past the last text found a mark is looked for: enough for many pages of text
// between two marks, and a bound on the time a mark that is not in the PDF costs.
constexpr std::size_t kSearchReach = 256 * 1024;

bool counts(gunichar c) {
    if (g_unichar_isspace(c)) return false;
    switch (c) {
        case 0x00AD:  // soft hyphen
        case 0x200B:  // zero-width space, non-joiner, joiner
        case 0x200C:
        case 0x200D:
        case 0x2060:  // word joiner
        case 0xFEFF:
            return false;
        default:
            return g_unichar_type(c) != G_UNICODE_SPACE_SEPARATOR;
    }
}

// Calls `keep(begin, length)` for each character of `text` that counts, in compatibility
// form: the PDF's text keeps ligatures ("ﬁ") that the page's text spells out. Invalid UTF-8
// ends it.
template <typename Keep>
void each_counted(std::string_view text, Keep keep) {
    char* normal = g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFKC);
    if (!normal) return;
    const std::unique_ptr<char, decltype(&g_free)> owned(normal, &g_free);
    const char* at = normal;
    const char* const end = at + std::strlen(normal);
    while (at < end) {
        const gunichar c = g_utf8_get_char_validated(at, end - at);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return;
        const char* next = at + g_utf8_skip[static_cast<guchar>(*at)];
        if (counts(c)) keep(at, static_cast<std::size_t>(next - at));
        at = next;
    }
}

bool same_line(const Box& a, const Box& b) {
    const double overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return overlap > 0.5 * std::min(a.bottom - a.top, b.bottom - b.top);
}

}  // namespace

std::string letters_only(std::string_view text) {
    std::string letters;
    letters.reserve(text.size());
    each_counted(text, [&](const char* begin, std::size_t length) { letters.append(begin, length); });
    return letters;
}

TextLocator::TextLocator(const std::vector<PageText>& pages) : pages_(pages) {
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const auto& words = pages[page].words;
        for (std::size_t index = 0; index < words.size(); ++index) {
            const auto word = static_cast<std::uint32_t>(words_.size());
            words_.emplace_back(static_cast<int>(page), static_cast<int>(index));
            each_counted(words[index].text, [&](const char* begin, std::size_t length) {
                stream_.append(begin, length);
                word_at_.insert(word_at_.end(), length, word);
            });
        }
    }
}

std::optional<Placement> TextLocator::find(std::string_view text, std::string_view before) {
    const std::string wanted = letters_only(text);
    if (wanted.empty() || cursor_ >= stream_.size()) return std::nullopt;
    const std::string_view ahead = std::string_view(stream_).substr(cursor_, kSearchReach);
    // The text with what goes before it tells one "here" from another; where the PDF has
    // something else before it (a list's number, a formula), the text alone must do.
    const std::string context = letters_only(before) + wanted;
    std::size_t at = context.size() > wanted.size() ? ahead.find(context) : std::string_view::npos;
    std::size_t skip = context.size() - wanted.size();
    if (at == std::string_view::npos) {
        at = ahead.find(wanted);
        skip = 0;
    }
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = cursor_ + at + skip;
    const std::size_t to = from + wanted.size();
    cursor_ = to;
    return placement_of(from, to);
}

std::optional<Placement> TextLocator::placement_of(std::size_t from, std::size_t to) const {
    Placement placement;
    std::uint32_t last = word_at_[from];
    for (std::size_t at = from; at < to; ++at) {
        const std::uint32_t word = word_at_[at];
        if (at != from && word == last) continue;
        last = word;
        const auto [page, index] = words_[word];
        const Box& box = pages_[static_cast<std::size_t>(page)].words[static_cast<std::size_t>(index)].box;
        if (!placement.lines.empty() && placement.lines.back().page == page && same_line(placement.lines.back().box, box)) {
            Box& line = placement.lines.back().box;
            line = {std::min(line.left, box.left), std::min(line.top, box.top), std::max(line.right, box.right),
                    std::max(line.bottom, box.bottom)};
        } else {
            placement.lines.push_back({page, box});
        }
    }
    return placement;
}

}  // namespace ov::pdf
