#pragma once
// The viewer's icon as compiled into the program: the 128 × 128 PNG of
// packaging/icons, for the About dialog and the window, also when nothing is installed.
#include <string_view>

namespace ov {

std::string_view embedded_app_icon_png();

}  // namespace ov
