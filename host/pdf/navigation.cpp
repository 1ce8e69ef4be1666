/*
 * Reads the page's JSON into a Navigation, dropping marks it cannot use instead of failing as a
 * whole. The field readers replace a missing or mistyped value by a default, so mark_from_json
 * only has to judge the combination of fields and returns a mark of one kind or nothing.
 */
#include "host/pdf/navigation.hpp"

#include "host/url/external_address.hpp"

namespace ov::pdf {
namespace {

std::string string_at(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int integer_at(const Json& object, const char* key, int fallback) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return fallback;
    const auto number = found->get<long long>();
    // The range is checked before narrowing to int. A negative number gives the fallback too, so a
    // "heading" of -1 means none.
    return number >= 0 && number <= 1'000'000'000 ? static_cast<int>(number) : fallback;
}

std::optional<NavigationMark> mark_from_json(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    NavigationMark mark{string_at(value, "text"), string_at(value, "before"), integer_at(value, "level", 0),
                        string_at(value, "uri"), integer_at(value, "heading", -1)};
    if (mark.level > 6) return std::nullopt;
    // Level wins over address, and address over heading number; the losing fields are reset so
    // that plan_navigation can tell the kinds apart.
    if (mark.level > 0) {
        mark.uri.clear();
        mark.heading = -1;
        return mark;
    }
    if (!mark.uri.empty()) {
        // The PDF's readers open what it links to: only what the viewer itself hands to the
        // desktop, in the form it hands it over.
        if (!is_external_address(mark.uri)) return std::nullopt;
        mark.uri = address_for_desktop(mark.uri);
        mark.heading = -1;
        return mark;
    }
    if (mark.heading >= 0) return mark;
    return std::nullopt;
}

}  // namespace

std::optional<Navigation> navigation_from_json(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    Navigation navigation{string_at(value, "title"), {}};
    const auto marks = value.find("marks");
    if (marks != value.end() && marks->is_array()) {
        for (const Json& item : *marks) {
            // Order must be kept: plan_navigation numbers the headings by their place among these
            // marks.
            if (auto mark = mark_from_json(item)) navigation.marks.push_back(std::move(*mark));
        }
    }
    return navigation;
}

}  // namespace ov::pdf
