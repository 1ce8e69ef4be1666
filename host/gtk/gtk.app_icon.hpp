#pragma once
// The viewer's icon for GTK: decoded once from the PNG compiled into the program.
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace ov::gtk {

// The icon, owned by this module for the process's life; null if it cannot be decoded.
GdkPixbuf* app_icon();

// Makes the icon every window's default, which also gives the About dialog its logo.
void use_app_icon_for_windows();

}  // namespace ov::gtk
