#include "host/markdown/math.hpp"

#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/markdown/cmark_handles.hpp"
#include "host/markdown/html_text.hpp"

namespace ov {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// The characters of a paragraph's text from a position on: '\0' past its end (the parser's
// text never holds a NUL: it replaced them). Read one at a time, so that a formula costs
// what it spans, not what follows it.
template <typename CharAt>
class Reader {
  public:
    explicit Reader(CharAt char_at) : char_at_(char_at) {}
    char operator[](std::size_t i) const { return char_at_(i); }
    std::string slice(std::size_t from, std::size_t to) const {
        std::string out;
        for (std::size_t i = from; i < to; i++) out += char_at_(i);
        return out;
    }

  private:
    CharAt char_at_;
};

// `$`…`$`: the formula is what the backtick run encloses; only the same run followed by "$"
// ends it, and any other "$" ends the attempt, so that no scan runs past it.
template <typename CharAt>
std::optional<FoundMath> code_form(const Reader<CharAt>& text) {
    std::size_t run = 0;
    while (text[1 + run] == '`') run++;
    const std::size_t body = 1 + run;
    for (std::size_t i = body; i < body + kMaxInlineMath && text[i] != '\0'; i++) {
        if (text[i] != '$') continue;
        std::size_t ticks = 0;
        while (ticks < i - body && text[i - 1 - ticks] == '`') ticks++;
        if (ticks != run) return std::nullopt;
        std::string tex(trim(text.slice(body, i - run)));
        if (tex.empty()) return std::nullopt;
        return FoundMath{i + 1, std::move(tex), false};
    }
    return std::nullopt;
}

// The formula that starts with the "$" at 0. Inside a link's text ("[$http service](…)")
// it ends before the "]": a formula never takes a link apart.
template <typename CharAt>
std::optional<FoundMath> formula(const Reader<CharAt>& text, bool in_brackets = false) {
    if (text[0] != '$') return std::nullopt;
    const bool display = text[1] == '$';
    const std::size_t open = display ? 2 : 1;
    const char first = text[open];
    if (!display && first == '`') return code_form(text);
    if (first == '\0' || first == '$' || (!display && is_space(first))) return std::nullopt;
    for (std::size_t i = open; i < open + kMaxInlineMath; i++) {
        const char c = text[i];
        if (c == '\0' || c == '`' || (in_brackets && c == ']')) return std::nullopt;
        if (c == '\\') {
            if (text[++i] == '\0') return std::nullopt;
        } else if (c == '$') {
            const bool doubled = text[i + 1] == '$';
            if (display) {
                if (!doubled) continue;
                std::string tex(trim(text.slice(open, i)));
                if (tex.empty()) return std::nullopt;
                return FoundMath{i + 2, std::move(tex), true};
            }
            // The first "$" closes the formula or, where it cannot, ends the attempt.
            if (doubled || is_space(text[i - 1]) || is_digit(text[i + 1])) return std::nullopt;
            return FoundMath{i + 1, text.slice(open, i), false};
        }
    }
    return std::nullopt;
}

// Marks the formulas the parser made as display formulas or not: what the block pass
// looks for. The source of a display formula is kept beside it for that pass.
const char kInlineMark = 0;

struct DisplayFormula {
    std::string tex;
};

void free_display_formula(cmark_mem*, void* data) { delete static_cast<DisplayFormula*>(data); }

// An HTML tag's element name, lower-cased, and whether the tag closes the element.
std::pair<std::string, bool> tag_name(std::string_view tag) {
    const bool closing = tag.starts_with("</");
    tag.remove_prefix(closing ? 2 : 1);
    std::string name;
    for (char c : tag) {
        if (!std::isalnum(static_cast<unsigned char>(c))) break;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return {name, closing};
}

// Whether the text the parser reads now stands inside raw HTML's <code> or <pre>, which show
// code as written, as a code span does: the nearest of those tags before it, among the last
// few inlines, opens one.
bool in_raw_code(cmark_node* parent) {
    constexpr int kLookBack = 64;
    int seen = 0;
    for (cmark_node* node = cmark_node_last_child(parent); node != nullptr && seen < kLookBack;
         node = cmark_node_previous(node), seen++) {
        if (cmark_node_get_type(node) != CMARK_NODE_HTML_INLINE) continue;
        const char* literal = cmark_node_get_literal(node);
        auto [name, closing] = tag_name(literal ? literal : "");
        if (name == "code" || name == "pre") return !closing;
    }
    return false;
}

cmark_node* match_math(cmark_syntax_extension*, cmark_parser*, cmark_node* parent, unsigned char character,
                       cmark_inline_parser* parser) {
    if (character != '$' || in_raw_code(parent)) return nullptr;
    const int start = cmark_inline_parser_get_offset(parser);
    auto char_at = [parser, start](std::size_t i) {
        return static_cast<char>(cmark_inline_parser_peek_at(parser, start + static_cast<int>(i)));
    };
    const bool in_brackets =
        cmark_inline_parser_in_bracket(parser, 0) != 0 || cmark_inline_parser_in_bracket(parser, 1) != 0;
    std::optional<FoundMath> found = formula(Reader(char_at), in_brackets);
    if (!found) return nullptr;
    cmark_node* node = cmark_node_new(CMARK_NODE_HTML_INLINE);
    if (found->display) {
        cmark_node_set_literal(node, math_html(found->tex, MathForm::display_in_text).c_str());
        cmark_node_set_user_data(node, new DisplayFormula{std::move(found->tex)});
        cmark_node_set_user_data_free_func(node, free_display_formula);
    } else {
        cmark_node_set_literal(node, math_html(found->tex, MathForm::inline_text).c_str());
        cmark_node_set_user_data(node, const_cast<char*>(&kInlineMark));
    }
    cmark_inline_parser_set_offset(parser, start + static_cast<int>(found->end));
    return node;
}

bool is_math_fence(cmark_node* node) {
    int length = 0, offset = 0;
    char fence = 0;
    if (cmark_node_get_type(node) != CMARK_NODE_CODE_BLOCK ||
        !cmark_node_get_fenced(node, &length, &offset, &fence)) {
        return false;
    }
    const char* info = cmark_node_get_fence_info(node);
    std::string_view word = trim(info ? info : "");
    return word.substr(0, word.find_first_of(" \t")) == "math";
}

// The source of the paragraph's one display formula, when that is all it holds.
const DisplayFormula* display_paragraph(cmark_node* node) {
    if (cmark_node_get_type(node) != CMARK_NODE_PARAGRAPH) return nullptr;
    cmark_node* only = cmark_node_first_child(node);
    if (only == nullptr || cmark_node_next(only) != nullptr) return nullptr;
    if (cmark_node_get_type(only) != CMARK_NODE_HTML_INLINE) return nullptr;
    void* data = cmark_node_get_user_data(only);
    return data == nullptr || data == &kInlineMark ? nullptr : static_cast<const DisplayFormula*>(data);
}

}  // namespace

std::optional<FoundMath> inline_math_at(std::string_view text, std::size_t at) {
    auto char_at = [text, at](std::size_t i) { return at + i < text.size() ? text[at + i] : '\0'; };
    std::optional<FoundMath> found = formula(Reader(char_at));
    if (found) found->end += at;
    return found;
}

std::string math_html(std::string_view tex, MathForm form) {
    const bool block = form == MathForm::display_block;
    const char* kind = form == MathForm::inline_text ? "math-inline" : "math-display";
    const char* tag = block ? "div" : "span";
    return std::string("<") + tag + " class=\"math " + kind + "\">" + escape_html(tex) + "</" + tag + ">" +
           (block ? "\n" : "");
}

cmark_syntax_extension* math_extension() {
    static cmark_syntax_extension* const extension = [] {
        cmark_syntax_extension* made = cmark_syntax_extension_new("ov-math");
        cmark_syntax_extension_set_match_inline_func(made, match_math);
        cmark_llist* special = cmark_llist_append(cmark_get_default_mem_allocator(), nullptr,
                                                  reinterpret_cast<void*>(static_cast<std::uintptr_t>('$')));
        cmark_syntax_extension_set_special_inline_chars(made, special);
        return made;
    }();
    return extension;
}

void make_math_blocks(cmark_node* root) {
    std::vector<std::pair<cmark_node*, std::string>> blocks;
    CmarkIter iter(cmark_iter_new(root));
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        if (event != CMARK_EVENT_ENTER) continue;
        cmark_node* node = cmark_iter_get_node(iter.get());
        if (is_math_fence(node)) {
            const char* literal = cmark_node_get_literal(node);
            blocks.emplace_back(node, std::string(trim(literal ? literal : "")));
        } else if (const DisplayFormula* display = display_paragraph(node)) {
            blocks.emplace_back(node, display->tex);
        }
    }
    iter.reset();
    for (auto& [node, tex] : blocks) {
        cmark_node* block = cmark_node_new(CMARK_NODE_HTML_BLOCK);
        cmark_node_set_literal(block, math_html(tex, MathForm::display_block).c_str());
        cmark_node_replace(node, block);
        cmark_node_free(node);
    }
}

}  // namespace ov
