/*
 * Turns block quotes that open with an alert marker into titled boxes. One table, kStyles, serves
 * both halves: take_alert_marker compares the quote's first text with its markers and yields a
 * kind, and alert_start gives the HTML that opens the box for that kind. The tree is changed only
 * once every check has passed, so a refused quote keeps all its nodes. The title comes from the
 * table and not from the document.
 */
#include "host/markdown/alerts.hpp"

#include <array>
#include <cctype>

namespace ov {
namespace {

struct AlertStyle {
    AlertKind kind;
    std::string_view marker;  // in capitals, as the text between "[!" and "]"
    std::string_view name;    // the class's suffix
    std::string_view title;
    std::string_view icon;    // GitHub's Octicons (MIT licence)
};

// The rows must stand in the order of AlertKind, because alert_start uses the kind's number as an
// index: AlertKind::warning is 3 and has to find the row "WARNING" at 3. A new kind needs its row
// at the same position and a larger array size.
constexpr std::array<AlertStyle, 5> kStyles{{
    {AlertKind::note, "NOTE", "note", "Poznámka",
     R"(<svg class="octicon octicon-info mr-2" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M0 8a8 8 0 1 1 16 0A8 8 0 0 1 0 8Zm8-6.5a6.5 6.5 0 1 0 0 13 6.5 6.5 0 0 0 0-13ZM6.5 7.75A.75.75 0 0 1 7.25 7h1a.75.75 0 0 1 .75.75v2.75h.25a.75.75 0 0 1 0 1.5h-2a.75.75 0 0 1 0-1.5h.25v-2h-.25a.75.75 0 0 1-.75-.75ZM8 6a1 1 0 1 1 0-2 1 1 0 0 1 0 2Z"></path></svg>)"},
    {AlertKind::tip, "TIP", "tip", "Tip",
     R"(<svg class="octicon octicon-light-bulb mr-2" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M8 1.5c-2.363 0-4 1.69-4 3.75 0 .984.424 1.625.984 2.304l.214.253c.223.264.47.556.673.848.284.411.537.896.621 1.49a.75.75 0 0 1-1.484.211c-.04-.282-.163-.547-.37-.847a8.456 8.456 0 0 0-.542-.68c-.084-.1-.173-.205-.268-.32C3.201 7.75 2.5 6.766 2.5 5.25 2.5 2.31 4.863 0 8 0s5.5 2.31 5.5 5.25c0 1.516-.701 2.5-1.328 3.259-.095.115-.184.22-.268.319-.207.245-.383.453-.541.681-.208.3-.33.565-.37.847a.751.751 0 0 1-1.485-.212c.084-.593.337-1.078.621-1.489.203-.292.45-.584.673-.848.075-.088.147-.173.213-.253.561-.679.985-1.32.985-2.304 0-2.06-1.637-3.75-4-3.75ZM5.75 12h4.5a.75.75 0 0 1 0 1.5h-4.5a.75.75 0 0 1 0-1.5ZM6 15.25a.75.75 0 0 1 .75-.75h2.5a.75.75 0 0 1 0 1.5h-2.5a.75.75 0 0 1-.75-.75Z"></path></svg>)"},
    {AlertKind::important, "IMPORTANT", "important", "Důležité",
     R"(<svg class="octicon octicon-report mr-2" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M0 1.75C0 .784.784 0 1.75 0h12.5C15.216 0 16 .784 16 1.75v9.5A1.75 1.75 0 0 1 14.25 13H8.06l-2.573 2.573A1.458 1.458 0 0 1 3 14.543V13H1.75A1.75 1.75 0 0 1 0 11.25Zm1.75-.25a.25.25 0 0 0-.25.25v9.5c0 .138.112.25.25.25h2a.75.75 0 0 1 .75.75v2.19l2.72-2.72a.749.749 0 0 1 .53-.22h6.5a.25.25 0 0 0 .25-.25v-9.5a.25.25 0 0 0-.25-.25Zm7 2.25v2.5a.75.75 0 0 1-1.5 0v-2.5a.75.75 0 0 1 1.5 0ZM9 9a1 1 0 1 1-2 0 1 1 0 0 1 2 0Z"></path></svg>)"},
    {AlertKind::warning, "WARNING", "warning", "Varování",
     R"(<svg class="octicon octicon-alert mr-2" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M6.457 1.047c.659-1.234 2.427-1.234 3.086 0l6.082 11.378A1.75 1.75 0 0 1 14.082 15H1.918a1.75 1.75 0 0 1-1.543-2.575Zm1.763.707a.25.25 0 0 0-.44 0L1.698 13.132a.25.25 0 0 0 .22.368h12.164a.25.25 0 0 0 .22-.368Zm.53 3.996v2.5a.75.75 0 0 1-1.5 0v-2.5a.75.75 0 0 1 1.5 0ZM9 11a1 1 0 1 1-2 0 1 1 0 0 1 2 0Z"></path></svg>)"},
    {AlertKind::caution, "CAUTION", "caution", "Pozor",
     R"(<svg class="octicon octicon-stop mr-2" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M4.47.22A.749.749 0 0 1 5 0h6c.199 0 .389.079.53.22l4.25 4.25c.141.14.22.331.22.53v6a.749.749 0 0 1-.22.53l-4.25 4.25A.749.749 0 0 1 11 16H5a.749.749 0 0 1-.53-.22L.22 11.53A.749.749 0 0 1 0 11V5c0-.199.079-.389.22-.53Zm.84 1.28L1.5 5.31v5.38l3.81 3.81h5.38l3.81-3.81V5.31L10.69 1.5ZM8 4a.75.75 0 0 1 .75.75v3.5a.75.75 0 0 1-1.5 0v-3.5A.75.75 0 0 1 8 4Zm0 8a1 1 0 1 1 0-2 1 1 0 0 1 0 2Z"></path></svg>)"},
}};

// Only `text` is raised to capitals, so `capitals` must hold none but capital letters: a small
// letter there would never match.
bool same_letters(std::string_view text, std::string_view capitals) {
    if (text.size() != capitals.size()) return false;
    for (std::size_t i = 0; i < text.size(); i++) {
        // The cast is needed because std::toupper is undefined for negative values, which the
        // bytes of non-ASCII letters are where char is signed.
        if (std::toupper(static_cast<unsigned char>(text[i])) != capitals[i]) return false;
    }
    return true;
}

const AlertStyle* style_of_marker(std::string_view line) {
    // Four characters are the least that leave a word between "[!" and "]". The match is on the
    // whole line, so a space after the bracket already refuses it.
    if (line.size() < 4 || !line.starts_with("[!") || !line.ends_with("]")) return nullptr;
    // The three characters of "[!" and "]" come off the length: "[!TIP]" has 6, so 3 are taken
    // from index 2, "TIP".
    std::string_view word = line.substr(2, line.size() - 3);
    for (const AlertStyle& style : kStyles) {
        if (same_letters(word, style.marker)) return &style;
    }
    return nullptr;
}

// Null means that the marker was the paragraph's last inline, which ends the line as well as a
// break does. Anything else, such as emphasis or a link, still stands on the marker's line.
bool ends_line(cmark_node* node) {
    if (node == nullptr) return true;
    cmark_node_type type = cmark_node_get_type(node);
    return type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK;
}

}  // namespace

std::optional<AlertKind> take_alert_marker(cmark_node* quote) {
    if (cmark_node_get_type(quote) != CMARK_NODE_BLOCK_QUOTE) return std::nullopt;
    cmark_node* paragraph = cmark_node_first_child(quote);
    if (paragraph == nullptr || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH) return std::nullopt;
    // The text nodes are consolidated: the marker's line is one text followed by a break.
    cmark_node* marker = cmark_node_first_child(paragraph);
    if (marker == nullptr || cmark_node_get_type(marker) != CMARK_NODE_TEXT) return std::nullopt;
    cmark_node* after = cmark_node_next(marker);
    if (!ends_line(after)) return std::nullopt;
    const char* literal = cmark_node_get_literal(marker);
    // The style points into the static table and not into the node's literal, so it stays valid
    // after the marker is freed below.
    const AlertStyle* style = style_of_marker(literal ? literal : "");
    if (style == nullptr) return std::nullopt;
    // Nothing but the marker: a quote that shows its text.
    const bool paragraph_ends = after == nullptr || cmark_node_next(after) == nullptr;
    // A quote of "[!NOTE]" alone is refused here, while the same line followed by a list in the
    // quote passes, since the paragraph then has a sibling.
    if (paragraph_ends && cmark_node_next(paragraph) == nullptr) return std::nullopt;
    // From here on the tree changes. `after` was fetched beforehand because a freed marker can no
    // longer be asked for its neighbour.
    cmark_node_free(marker);
    // The break goes too, or the remaining text would begin with an empty line.
    if (after != nullptr) cmark_node_free(after);
    // The marker was all the paragraph held, as when a list follows it; left in place, it would be
    // written as an empty paragraph. The check above ensures that another block remains in the
    // quote.
    if (cmark_node_first_child(paragraph) == nullptr) cmark_node_free(paragraph);
    return style->kind;
}

// The string leaves its div open, so each use must be followed by kAlertEnd after the quote's
// blocks. The reference is to a static and stays valid between calls.
const std::string& alert_start(AlertKind kind) {
    // Made once: a document may hold thousands of alerts.
    static const std::array<std::string, kStyles.size()> starts = [] {
        std::array<std::string, kStyles.size()> made;
        for (std::size_t i = 0; i < kStyles.size(); i++) {
            const AlertStyle& style = kStyles[i];
            // The table's texts go in unescaped, as the icon is markup itself, so a title must be
            // valid HTML.
            made[i] = "<div class=\"markdown-alert markdown-alert-" + std::string(style.name) +
                      "\">\n<p class=\"markdown-alert-title\">" + std::string(style.icon) + std::string(style.title) +
                      "</p>\n";
        }
        return made;
    }();
    return starts[static_cast<std::size_t>(kind)];
}

}  // namespace ov
