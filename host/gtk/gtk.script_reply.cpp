#include "host/gtk/gtk.script_reply.hpp"

#include <memory>
#include <string>

namespace ov::gtk {
namespace {

// A string moves into the script engine without an extra JSON round trip: large answers
// (an image in Base64) are copied once, into the engine's own string.
GObjectPtr<JSCValue> string_value(JSCContext* context, std::string text) {
    auto owned = std::make_unique<std::string>(std::move(text));
    const void* data = owned->data();
    const gsize size = owned->size();
    GBytesPtr bytes(g_bytes_new_with_free_func(data, size, delete_owned<std::string>,
                                               owned.release()));
    return adopt(jsc_value_new_string_from_bytes(context, bytes.get()));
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

ScriptReply::ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context,
                         std::string operation)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(retain(context)),
      operation_(std::move(operation)) {}

ScriptReply::~ScriptReply() {
    if (!reply_) return;
    try {
        answer(Error{ErrorKind::io, operation_ + ": the host dropped the call"});
    } catch (...) {
        // No memory for the envelope: reject the promise with a fixed text instead.
        webkit_script_message_reply_return_error_message(reply_.get(),
                                                         "the host dropped the call");
    }
}

void ScriptReply::answer(Answer answer) {
    if (!reply_) return;
    JSCContext* context = context_.get();
    GObjectPtr<JSCValue> envelope = adopt(jsc_value_new_object(context, nullptr, nullptr));
    if (answer.ok()) {
        GObjectPtr<JSCValue> value = json_value(context, std::move(answer).take_value());
        jsc_value_object_set_property(envelope.get(), "ok", value.get());
    } else {
        GObjectPtr<JSCValue> text = string_value(context, answer.error().text);
        jsc_value_object_set_property(envelope.get(), "err", text.get());
    }
    // Answered once: the wrapper lets go of the reply as it answers.
    const ScriptMessageReplyPtr reply = std::move(reply_);
    webkit_script_message_reply_return_value(reply.get(), envelope.get());
}

Reply ScriptReply::shared(std::unique_ptr<ScriptReply> reply) {
    return [reply = std::shared_ptr<ScriptReply>(std::move(reply))](Answer answer) {
        reply->answer(std::move(answer));
    };
}

}  // namespace ov::gtk
