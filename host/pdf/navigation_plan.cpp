#include "host/pdf/navigation_plan.hpp"

#include <map>

#include "host/pdf/text_locator.hpp"

namespace ov::pdf {
namespace {

// A heading opens with a little room above it, as the screen shows it under the toolbar.
constexpr double kRoomAboveHeading = 6.0;

double flipped(const std::vector<PageText>& pages, int page, double y) {
    return pages[static_cast<std::size_t>(page)].height - y;
}

}  // namespace

void nest_outline(std::vector<OutlineEntry>& outline) {
    std::vector<int> open;  // the chain of entries the next one may be nested in
    for (std::size_t i = 0; i < outline.size(); ++i) {
        while (!open.empty() && outline[static_cast<std::size_t>(open.back())].level >= outline[i].level) open.pop_back();
        outline[i].parent = open.empty() ? -1 : open.back();
        open.push_back(static_cast<int>(i));
    }
}

NavigationPlan plan_navigation(const std::vector<PageText>& pages, const Navigation& navigation) {
    NavigationPlan plan{navigation.title, {}, {}};
    TextLocator locator(pages);
    std::map<int, Destination> headings;  // by the heading's number, those found
    struct FoundLink {
        const NavigationMark* mark;
        Placement placement;
    };
    std::vector<FoundLink> links;
    int heading_number = 0;
    for (const NavigationMark& mark : navigation.marks) {
        std::optional<Placement> found = locator.find(mark.text, mark.before);
        if (mark.level > 0) {
            const int number = heading_number++;
            if (!found) continue;
            const LineBox& first = found->lines.front();
            const Destination destination{first.page, flipped(pages, first.page, first.box.top) + kRoomAboveHeading};
            headings[number] = destination;
            plan.outline.push_back({mark.text, mark.level, destination, -1});
        } else if (found) {
            links.push_back({&mark, std::move(*found)});
        }
    }
    nest_outline(plan.outline);
    // Links are placed after all headings are known: a link may point forwards.
    for (const FoundLink& link : links) {
        std::optional<Destination> destination;
        if (link.mark->heading >= 0) {
            const auto target = headings.find(link.mark->heading);
            if (target == headings.end()) continue;
            destination = target->second;
        }
        for (const LineBox& line : link.placement.lines) {
            plan.links.push_back({line.page, line.box.left, flipped(pages, line.page, line.box.bottom), line.box.right,
                                  flipped(pages, line.page, line.box.top), link.mark->uri, destination});
        }
    }
    return plan;
}

}  // namespace ov::pdf
