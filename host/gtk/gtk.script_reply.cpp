#include "host/gtk/gtk.script_reply.hpp"

#include <memory>
#include <string>

#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {
namespace {

// A string moves into the script engine without an extra JSON round trip: large answers
// (an image in Base64) are copied once, into the engine's own string.
GObjectPtr<JSCValue> string_value(JSCContext* context, std::string text) {
    auto owned = std::make_unique<std::string>(std::move(text));
    GBytes* bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(),
        +[](gpointer data) { delete static_cast<std::string*>(data); }, owned.get());
    owned.release();
    GObjectPtr<JSCValue> value = adopt(jsc_value_new_string_from_bytes(context, bytes));
    g_bytes_unref(bytes);
    return value;
}

GObjectPtr<JSCValue> json_value(JSCContext* context, Json&& value) {
    if (value.is_string()) return string_value(context, std::move(value.get_ref<std::string&>()));
    if (value.is_null()) return adopt(jsc_value_new_null(context));
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return adopt(jsc_value_new_from_json(context, text.c_str()));
}

// Above this much newly allocated script memory the engine collects before allocating more,
// so a large answer is freed by the next call at the latest. The host's engine only carries
// bridge messages, which are small, so collecting this often costs nothing.
constexpr guint kReplyHeapLimit = 32u << 20;

}  // namespace

void limit_reply_heap() {
    if (!jsc_options_set_uint("gcMaxHeapSize", kReplyHeapLimit))
        g_warning("the script engine's heap limit could not be set");
}

void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, Answer answer) {
    GObjectPtr<JSCValue> envelope = adopt(jsc_value_new_object(context, nullptr, nullptr));
    if (answer.ok()) {
        GObjectPtr<JSCValue> value = json_value(context, std::move(answer).take_value());
        jsc_value_object_set_property(envelope.get(), "ok", value.get());
    } else {
        GObjectPtr<JSCValue> text = string_value(context, answer.error().text);
        jsc_value_object_set_property(envelope.get(), "err", text.get());
    }
    webkit_script_message_reply_return_value(reply, envelope.get());
}

}  // namespace ov::gtk
