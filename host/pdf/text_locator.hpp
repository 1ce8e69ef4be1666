#pragma once
// Finds where the page's headings and links landed in a PDF. Marks come in document order
// and are searched forward from where the last one was found, in the PDF's text with all
// white space taken out: line breaks and a word broken at the line's end then do not count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/pdf/page_text.hpp"

namespace ov::pdf {

// One line's stretch of a found text.
struct LineBox {
    int page = 0;
    Box box;

    bool operator==(const LineBox&) const = default;
};

// A found text: a box for each line it runs over, in order (a text may go on to the next page).
struct Placement {
    std::vector<LineBox> lines;
};

class TextLocator {
  public:
    explicit TextLocator(const std::vector<PageText>& pages);

    // Where `text` is, preceded by `before` where the PDF has that too; searched from the end
    // of the last text found on. Nothing when it is not found within a bounded distance.
    std::optional<Placement> find(std::string_view text, std::string_view before);

  private:
    std::optional<Placement> placement_of(std::size_t from, std::size_t to) const;

    const std::vector<PageText>& pages_;
    std::string stream_;                    // every word's letters, white space left out
    std::vector<std::uint32_t> word_at_;    // for each byte of the stream: its word
    std::vector<std::pair<int, int>> words_;  // page and index in page of each word
    std::size_t cursor_ = 0;
};

// The text with white space, soft hyphens and zero-width characters taken out.
std::string letters_only(std::string_view text);

}  // namespace ov::pdf
