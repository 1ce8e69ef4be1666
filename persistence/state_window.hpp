#pragma once
// What the window state keeper needs of one window, all in physical pixels (a window 400
// logical pixels wide on a display scaled by 2 is 800 wide here). A query answers nothing
// and a change answers false when the shell could not do it; the keeper then stops.
// The shell clamps values its toolkit cannot take.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct MonitorArea {
    PixelPoint origin;
    PixelSize size;
};

class StateWindow {
  public:
    virtual ~StateWindow() = default;

    virtual std::string label() const = 0;
    virtual std::optional<PixelSize> inner_size() const = 0;
    virtual std::optional<PixelPoint> outer_position() const = 0;
    virtual std::optional<bool> is_maximized() const = 0;
    virtual std::optional<bool> is_minimized() const = 0;
    virtual std::optional<bool> is_fullscreen() const = 0;
    virtual std::optional<bool> is_decorated() const = 0;
    virtual std::optional<bool> is_resizable() const = 0;
    virtual std::optional<bool> is_visible() const = 0;
    // In the order the system lists them.
    virtual std::optional<std::vector<MonitorArea>> monitors() const = 0;

    virtual bool set_decorated(bool decorated) = 0;
    virtual bool set_outer_position(PixelPoint position) = 0;
    virtual bool set_inner_size(PixelSize size) = 0;
    virtual bool maximize() = 0;
    virtual bool set_fullscreen(bool fullscreen) = 0;
    virtual bool show() = 0;
    virtual bool focus() = 0;
};

}  // namespace ov
