#include "host/markdown/markdown_converter.hpp"

#include <cmark-gfm-core-extensions.h>

#include <array>
#include <optional>

#include "host/markdown/alerts.hpp"
#include "host/markdown/cmark_handles.hpp"
#include "host/markdown/emoji_shortcodes.hpp"
#include "host/markdown/front_matter.hpp"
#include "host/markdown/math.hpp"
#include "host/markdown/steep_markup.hpp"
#include "host/markdown/tag_depth.hpp"

namespace ov {
namespace {

// Raw HTML is kept as GitHub keeps it, the tag filter escaping what it escapes.
constexpr int kOptions = CMARK_OPT_UNSAFE | CMARK_OPT_FOOTNOTES;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The footnotes' links back, in the interface's language.
constexpr std::string_view kBackLabel = "aria-label=\"Back to content\"";
constexpr std::string_view kCzechBackLabel = "aria-label=\"Zpět k odkazu\"";

// GitHub's extensions and ours, looked up once for every parser of the process.
const std::array<cmark_syntax_extension*, 6>& syntax_extensions() {
    static const std::array<cmark_syntax_extension*, 6> extensions = [] {
        cmark_gfm_core_extensions_ensure_registered();
        return std::array<cmark_syntax_extension*, 6>{
            cmark_find_syntax_extension("table"),    cmark_find_syntax_extension("strikethrough"),
            cmark_find_syntax_extension("autolink"), cmark_find_syntax_extension("tagfilter"),
            cmark_find_syntax_extension("tasklist"), math_extension()};
    }();
    return extensions;
}

CmarkParser gfm_parser() {
    CmarkParser parser(cmark_parser_new(kOptions));
    for (cmark_syntax_extension* extension : syntax_extensions()) {
        if (extension != nullptr) cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
    return parser;
}

// Renders one subtree in place (its parents decide what it looks like, a tight list's
// paragraphs among them).
class Renderer {
  public:
    explicit Renderer(cmark_parser* parser) : extensions_(cmark_parser_get_syntax_extensions(parser)) {}
    std::string html(cmark_node* node) const { return take_cmark_string(cmark_render_html(node, kOptions, extensions_)); }

  private:
    cmark_llist* extensions_;
};

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The footnotes, which the parser moved to the end of the document: one list, rendered on
// their own so that the list's start and end come with them.
std::string footnotes_html(const Renderer& renderer, std::vector<cmark_node*>& notes) {
    CmarkNode list(cmark_node_new(CMARK_NODE_DOCUMENT));
    for (cmark_node* note : notes) cmark_node_append_child(list.get(), note);
    notes.clear();
    return replace_all(renderer.html(list.get()), kBackLabel, kCzechBackLabel);
}

// A table of more than kTablePartRows rows as tables of that many rows, each under the
// header: the rows go back into the table a slice at a time.
void add_table_slices(const Renderer& renderer, cmark_node* table, std::vector<std::string>& units) {
    std::vector<cmark_node*> rows;
    for (cmark_node* row = cmark_node_first_child(table); row != nullptr; row = cmark_node_next(row)) {
        if (!cmark_gfm_extensions_get_table_row_is_header(row)) rows.push_back(row);
    }
    if (rows.size() <= kTablePartRows) {
        units.push_back(renderer.html(table));
        return;
    }
    for (cmark_node* row : rows) cmark_node_unlink(row);
    for (std::size_t start = 0; start < rows.size(); start += kTablePartRows) {
        const std::size_t end = std::min(rows.size(), start + kTablePartRows);
        for (std::size_t i = start; i < end; i++) cmark_node_append_child(table, rows[i]);
        units.push_back(renderer.html(table));
        for (std::size_t i = start; i < end; i++) cmark_node_unlink(rows[i]);
    }
    for (cmark_node* row : rows) cmark_node_append_child(table, row);
}

// The document's top-level blocks, each rendered on its own, in order: what parts are
// made of. An alert is one block, its box around the quote's blocks.
std::vector<std::string> block_html(cmark_node* document, const Renderer& renderer, bool slice_tables) {
    std::vector<std::string> units;
    std::vector<cmark_node*> notes;
    for (cmark_node* block = cmark_node_first_child(document); block != nullptr; block = cmark_node_next(block)) {
        if (cmark_node_get_type(block) == CMARK_NODE_FOOTNOTE_DEFINITION) {
            notes.push_back(block);
        } else if (std::optional<AlertKind> alert = take_alert_marker(block)) {
            std::string html = alert_start(*alert);
            for (cmark_node* inner = cmark_node_first_child(block); inner != nullptr; inner = cmark_node_next(inner)) {
                html += renderer.html(inner);
            }
            units.push_back(html.append(kAlertEnd));
        } else if (slice_tables && std::string_view(cmark_node_get_type_string(block)) == "table") {
            add_table_slices(renderer, block, units);
        } else {
            units.push_back(renderer.html(block));
        }
    }
    if (!notes.empty()) units.push_back(footnotes_html(renderer, notes));
    return units;
}

// Blocks grouped into parts of about kPartChars, a longer block alone.
std::vector<HtmlPart> group_into_parts(std::vector<std::string> units, bool whole) {
    std::vector<HtmlPart> parts;
    std::string part;
    for (std::string& unit : units) {
        if (!whole && !part.empty() && part.size() + unit.size() > kPartChars) {
            parts.push_back({std::move(part), 0});
            part.clear();
        }
        part += unit;
    }
    if (!part.empty() || parts.empty()) parts.push_back({std::move(part), 0});
    for (HtmlPart& made : parts) made.depth = tag_depth(made.html);
    return parts;
}

}  // namespace

std::vector<HtmlPart> convert_markdown(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const bool whole = text.size() <= kSplitAboveChars;
    std::vector<std::string> units;
    std::optional<FrontMatter> front = front_matter(text);
    if (front) {
        if (!front->html.empty()) units.push_back(std::move(front->html));
        text.remove_prefix(front->length);
    }
    std::optional<std::string> defused = defuse_steep_markup(text);
    if (defused) text = *defused;
    CmarkParser parser = gfm_parser();
    cmark_parser_feed(parser.get(), text.data(), text.size());
    CmarkNode document(cmark_parser_finish(parser.get()));
    cmark_consolidate_text_nodes(document.get());
    // Each pass walks the whole tree: only a text that can hold what it looks for pays it.
    if (text.find(':') != std::string_view::npos) replace_shortcodes_in(document.get());
    if (text.find("$$") != std::string_view::npos || text.find("math") != std::string_view::npos) {
        make_math_blocks(document.get());
    }
    std::vector<std::string> blocks = block_html(document.get(), Renderer(parser.get()), !whole);
    units.insert(units.end(), std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
    return group_into_parts(std::move(units), whole);
}

}  // namespace ov
