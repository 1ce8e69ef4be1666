/*
 * Splits Markdown into paragraphs at blank lines and code fences, and escapes openers that nothing
 * closes as well as surplus table pipes. One walk over the lines skips fenced code and passes
 * dense paragraphs and overlong rows to helpers, which only record edits. Edit offsets refer to
 * the original text, so they stay valid until one final copy applies them in order. With nothing
 * to change the result is nullopt, and the caller keeps its own text.
 */
#include "host/markdown/steep_markup.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace ov {
namespace {

// One replacement: `length` characters at `at` become `with`.
struct Edit {
    // Each edit replaces a different character of the original text, so no two overlap.
    std::size_t at;
    std::size_t length;
    std::string_view with;
};

// A "\r" counts as blank because lines are cut at "\n" alone: an empty line of a "\r\n" text still
// ends its paragraph.
bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// A fence line's character and length ("```", "~~~~"), or 0.
std::pair<char, std::size_t> fence_of(std::string_view line) {
    std::size_t indent = 0;
    while (indent < line.size() && indent < 4 && line[indent] == ' ') indent++;
    // Four spaces of indent make indented code, not a fence; "  ~~~~" gives '~' and 4.
    if (indent > 3 || indent >= line.size() || (line[indent] != '`' && line[indent] != '~')) return {0, 0};
    std::size_t run = 0;
    while (indent + run < line.size() && line[indent + run] == line[indent]) run++;
    return run >= 3 ? std::pair{line[indent], run} : std::pair{char(0), std::size_t(0)};
}

std::size_t count_openers(std::string_view text) {
    // A cheap count that ignores escapes and code spans; "<![" counts twice, once for "<!" and
    // once for "![".
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < text.size(); i++) {
        if ((text[i] == '<' && (text[i + 1] == '?' || text[i + 1] == '!')) || (text[i] == '!' && text[i + 1] == '[')) {
            count++;
        }
    }
    return count;
}

// Whether only container marks and white space stand before `at` on its line: an opener
// there may start a block of raw HTML, which is left as it is.
bool starts_line(std::string_view text, std::size_t at) {
    for (std::size_t i = at; i > 0; i--) {
        const char c = text[i - 1];
        if (c == '\n') return true;
        if (c != ' ' && c != '\t' && c != '>' && c != '-' && c != '*' && c != '+' && c != '.' && c != ')' &&
            !std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The edits of one paragraph (`start` is where it stands in the whole text).
void defuse_paragraph(std::string_view text, std::size_t start, std::vector<Edit>& edits) {
    // The last closers are looked up once, so testing an opener is one comparison instead of a
    // scan to the paragraph's end.
    const std::size_t last_pi_end = text.rfind("?>");
    const std::size_t last_angle = text.rfind('>');
    const std::size_t last_cdata_end = text.rfind("]]>");
    auto closes_after = [](std::size_t closer, std::size_t at) { return closer != std::string_view::npos && closer > at; };
    std::vector<std::size_t> images;  // the "!" of each image opener still open
    // One entry per open "[", so that a "]" closes the innermost bracket, image or not.
    std::vector<bool> open_is_image;
    for (std::size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '\\') {
            i++;
        } else if (c == '`') {
            // A code span: up to the same run of backticks, if there is one.
            std::size_t run = 0;
            while (i + run < text.size() && text[i + run] == '`') run++;
            const std::string_view ticks = text.substr(i, run);
            std::size_t close = text.find(ticks, i + run);
            // A match always begins a run of backticks, so only the character after it can show
            // that the run is longer. In "`a``b`" the double run is skipped and the span ends at
            // the last backtick.
            while (close != std::string_view::npos && close + run < text.size() && text[close + run] == '`') {
                std::size_t next = close;
                while (next < text.size() && text[next] == '`') next++;
                close = text.find(ticks, next);
            }
            // Without a closing run the backticks are plain text and scanning resumes right after
            // them; the loop's own step makes up for the 1 subtracted.
            i = close == std::string_view::npos ? i + run - 1 : close + run - 1;
        } else if (c == '<' && i + 1 < text.size() && !starts_line(text, i)) {
            const std::string_view rest = text.substr(i);
            const bool unclosed =
                rest.starts_with("<![CDATA[") ? !closes_after(last_cdata_end, i)
                : rest.starts_with("<?")      ? !closes_after(last_pi_end, i)
                : rest.size() > 2 && rest[1] == '!' && std::isalpha(static_cast<unsigned char>(rest[2]))
                    ? !closes_after(last_angle, i)
                    : false;
            if (unclosed) edits.push_back({start + i, 1, "&lt;"});
        } else if (c == '[') {
            const bool image = i > 0 && text[i - 1] == '!' && (i < 2 || text[i - 2] != '\\');
            open_is_image.push_back(image);
            if (image) images.push_back(i - 1);
        } else if (c == ']' && !open_is_image.empty()) {
            if (open_is_image.back()) images.pop_back();
            open_is_image.pop_back();
        }
    }
    // Only now is it known which images stayed open: "![a [b]" closes the inner bracket alone, so
    // its "!" is escaped.
    for (std::size_t at : images) edits.push_back({start + at, 1, "&#33;"});
}

// The pipes of a line (`start` in the whole text) beyond those of a row of kMaxTableCells
// cells between pipes, escaped.
void bound_cells(std::string_view line, std::size_t start, std::vector<Edit>& edits) {
    std::size_t pipes = 0;
    for (std::size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\\') {
            // An escaped pipe separates no cells, so it is stepped over uncounted.
            i++;
        } else if (line[i] == '|' && ++pipes > kMaxTableCells + 1) {
            edits.push_back({start + i, 1, "\\|"});
        }
    }
}

}  // namespace

std::optional<std::string> defuse_steep_markup(std::string_view text) {
    // If the whole text has too few openers, no paragraph can reach the limit, and the recount per
    // paragraph is skipped.
    const bool many_openers = count_openers(text) >= kSteepOpeners;
    std::vector<Edit> edits;
    std::pair<char, std::size_t> fence{0, 0};
    std::size_t paragraph = 0;  // where the lines since the last blank or fence line start
    auto close_paragraph = [&](std::size_t end) {
        const std::string_view lines = text.substr(paragraph, end - paragraph);
        if (many_openers && count_openers(lines) >= kSteepOpeners) defuse_paragraph(lines, paragraph, edits);
    };
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const auto found = fence_of(line);
        if (fence.first != 0) {
            // A fence closes only on the same character, a run at least as long and nothing after
            // it: "```" does not end a block opened by "````".
            if (found.first == fence.first && found.second >= fence.second && is_blank(line.substr(line.find(fence.first) + found.second))) {
                fence = {0, 0};
            }
            paragraph = end + 1;
        } else if (found.first != 0 || is_blank(line)) {
            close_paragraph(start);
            if (found.first != 0) fence = found;
            // The length test spares most lines the count, as a line cannot hold more pipes than
            // characters.
            paragraph = end + 1;
        } else if (line.size() > kMaxTableCells && static_cast<std::size_t>(std::count(line.begin(), line.end(), '|')) > kMaxTableCells + 1) {
            bound_cells(line, start, edits);
        }
        start = end + 1;
    }
    // The last paragraph may have no blank line after it; an unclosed fence runs to the end and is
    // left alone.
    if (fence.first == 0 && paragraph < text.size()) close_paragraph(text.size());
    if (edits.empty()) return std::nullopt;
    // A paragraph's edits are recorded after those of its rows, and its images after its tags, so
    // the list is not in text order yet.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    std::string out;
    // The longest replacement, "&#33;", adds four characters, so the copy never has to grow.
    out.reserve(text.size() + edits.size() * 4);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        out.append(text.substr(copied, edit.at - copied)).append(edit.with);
        copied = edit.at + edit.length;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace ov
