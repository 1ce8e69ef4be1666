#pragma once
// What the page tells the host about a document it exports, so that the PDF navigates like
// the document: its title, and its headings and links in document order, each by its text.
#include <optional>
#include <string>
#include <vector>

#include "host/core/json.hpp"

namespace ov::pdf {

struct NavigationMark {
    std::string text;    // as the page shows it
    std::string before;  // the text just before it in its block, to tell repeated texts apart
    int level = 0;       // 1 to 6 for a heading; 0 for a link
    std::string uri;     // a link to the web or to mail
    int heading = -1;    // a link to a heading of the document: its number among the headings
};

struct Navigation {
    std::string title;
    std::vector<NavigationMark> marks;
};

// Reads the page's description leniently: a mark that is not one of the three kinds, or a
// link to an address the viewer would not open itself, is left out; a value that is not an
// object gives nothing at all.
std::optional<Navigation> navigation_from_json(const Json& value);

}  // namespace ov::pdf
