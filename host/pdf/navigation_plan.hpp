#pragma once
// From where the document's headings and links landed to what the PDF gets: an outline of
// the headings nested by level, link areas over the links' text, and the title.
#include <optional>
#include <string>
#include <vector>

#include "host/pdf/navigation.hpp"
#include "host/pdf/page_text.hpp"

namespace ov::pdf {

// A place to open: a page and a height on it, in PDF units (points, y upwards from the
// page's foot).
struct Destination {
    int page = 0;
    double top = 0;

    bool operator==(const Destination&) const = default;
};

struct OutlineEntry {
    std::string title;
    int level = 1;
    Destination destination;
    int parent = -1;  // the entry it is nested in, -1 for the top level

    bool operator==(const OutlineEntry&) const = default;
};

// A clickable area on a page, in PDF units: left, bottom, right, top.
struct LinkArea {
    int page = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    std::string uri;                         // a web or mail address, or
    std::optional<Destination> destination;  // a place in the PDF

    bool operator==(const LinkArea&) const = default;
};

struct NavigationPlan {
    std::string title;
    std::vector<OutlineEntry> outline;
    std::vector<LinkArea> links;
};

// Headings and links not found in the PDF's text are left out; a link to a heading that was
// not found is left out too.
NavigationPlan plan_navigation(const std::vector<PageText>& pages, const Navigation& navigation);

// The entry each outline entry is nested in: the nearest earlier entry of a lower level.
void nest_outline(std::vector<OutlineEntry>& outline);

}  // namespace ov::pdf
