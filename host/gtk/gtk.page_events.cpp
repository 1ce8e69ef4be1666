#include "host/gtk/gtk.page_events.hpp"

#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {

void PageEvents::deliver(const std::string& event, const std::string& payload_json) {
    WebKitWebView* view = view_();
    if (!view) return;
    // Name and payload travel as arguments, never as script text.
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "payload",
                          g_variant_new_string(payload_json.c_str()));
    static constexpr char kBody[] =
        "if (window.ovBridge && window.ovBridge._deliver) window.ovBridge._deliver(event, "
        "payload);";
    webkit_web_view_call_async_javascript_function(
        view, kBody, -1, g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
        // Sending is fire-and-forget; a failure (no page yet, page reloading) is ignored.
        +[](GObject* source, GAsyncResult* result, gpointer) {
            GErrorPtr error;
            const GObjectPtr<JSCValue> value = adopt(webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), result, out(error)));
        },
        nullptr);
}

}  // namespace ov::gtk
