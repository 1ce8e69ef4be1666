/*
 * Replaces emoji shortcodes in the text nodes of a cmark tree. Other node types are passed over,
 * and a text without a known shortcode is not written back.
 */
#include "host/markdown/emoji_shortcodes.hpp"

#include <vector>

#include "host/markdown/cmark_handles.hpp"
#include "host/markdown/emoji_names.hpp"

namespace ov {
namespace {

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
}

}  // namespace

std::optional<std::string> replace_shortcodes(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && end - at - 1 <= kLongestShortcodeName && is_name_char(text[end])) end++;
        // Only this colon is given up: in "::rocket:" the search goes on at the second one, which
        // then opens a name.
        if (end >= text.size() || text[end] != ':' || end == at + 1) continue;
        std::optional<std::string_view> emoji = emoji_for_shortcode(text.substr(at + 1, end - at - 1));
        if (!emoji) continue;
        if (!out) out.emplace();
        // In "a :rocket: b" `at` is 2 and `end` is 9: "a " and the emoji are appended, and copying
        // resumes at 10.
        out->append(text.substr(copied, at - copied)).append(*emoji);
        copied = end + 1;
        // A used closing colon cannot open another name: ":+1:rocket:" keeps "rocket:".
        at = end;
    }
    if (out) out->append(text.substr(copied));
    return out;
}

void replace_shortcodes_in(cmark_node* root) {
    std::vector<cmark_node*> texts;
    CmarkIter iter(cmark_iter_new(root));
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter.get());
        if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == CMARK_NODE_TEXT) texts.push_back(node);
    }
    for (cmark_node* node : texts) {
        const char* literal = cmark_node_get_literal(node);
        if (literal == nullptr) continue;
        if (std::optional<std::string> replaced = replace_shortcodes(literal)) {
            cmark_node_set_literal(node, replaced->c_str());
        }
    }
}

}  // namespace ov
