#pragma once
// The words of a PDF's pages with where each lies: what the text locator searches.
#include <string>
#include <vector>

namespace ov::pdf {

// A rectangle on a page in points, from the page's top-left corner, y downwards.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool operator==(const Box&) const = default;
};

struct PageWord {
    std::string text;  // UTF-8
    Box box;
};

struct PageText {
    double width = 0;
    double height = 0;
    std::vector<PageWord> words;  // in reading order
};

}  // namespace ov::pdf
