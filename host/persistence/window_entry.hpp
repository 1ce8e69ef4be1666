#pragma once
// The window state file: one entry per window label with the window's geometry in physical
// pixels, read once at start and written once at the end of the application.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ov {

struct WindowEntry {
    std::uint32_t width = 0;  // inner size, as last seen in the normal state
    std::uint32_t height = 0;
    std::int32_t x = 0;  // outer top-left corner
    std::int32_t y = 0;
    std::int32_t prev_x = 0;  // the corner before the latest recorded move
    std::int32_t prev_y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    bool operator==(const WindowEntry&) const = default;
    // An entry equal to the default one counts as no saved state.
    bool is_default() const { return *this == WindowEntry{}; }
};

using WindowTable = std::map<std::string, WindowEntry, std::less<>>;

// The table the file holds, or nothing when anything in it is wrong: not JSON, not an
// object, a label or member given twice, a member missing or of the wrong type or range.
// Members with other names are ignored.
std::optional<WindowTable> parse_window_table(std::string_view text);

// The file's text: the ten members of each entry always in the same order.
std::string window_table_text(const WindowTable& table);

}  // namespace ov
