/*
 * Decodes the embedded PNG on the first call of app_icon and keeps the outcome, so a failed decode
 * stays null and is not tried again.
 */
#include "host/gtk/gtk.app_icon.hpp"

#include <gtk/gtk.h>

#include "host/assets/app_icon.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {
namespace {

GObjectPtr<GdkPixbuf> decode_icon() {
    const std::string_view png = embedded_app_icon_png();
    auto loader = adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader) return nullptr;
    GError* raw = nullptr;
    const bool written = gdk_pixbuf_loader_write(
        loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(), &raw);
    GErrorPtr write_error(raw);
    raw = nullptr;
    // Closed even after a failed write, as a loader must be before its release; closing also
    // reports incomplete image data.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), &raw);
    GErrorPtr close_error(raw);
    if (!written || !closed) return nullptr;
    // The loader owns this pixbuf and is released on return, hence the reference.
    return retain(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace

GdkPixbuf* app_icon() {
    static const GObjectPtr<GdkPixbuf> icon = decode_icon();
    return icon.get();
}

void use_app_icon_for_windows() {
    if (GdkPixbuf* icon = app_icon()) gtk_window_set_default_icon(icon);
}

}  // namespace ov::gtk
