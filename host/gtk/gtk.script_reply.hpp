#pragma once
// The reply wrapper that answers each call of the page exactly once: it turns a bridge answer
// into the value that settles the page's postMessage promise, and answers with an error if it
// goes away unanswered, so no promise of the page is left hanging.
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "host/core/answer.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {

// Keeps the host's own script engine from piling up answers. Every answer becomes a string in
// that engine, and a large one (an image in Base64) stays there until the engine collects
// garbage; left to its own heuristics it lets several such strings accumulate. Call before
// the first web view exists: the engine reads its options once, when it starts.
void limit_reply_heap();

class ScriptReply {
  public:
    // `context` is the script context the message came from; `operation` names the call in
    // the error of a dropped reply.
    ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string operation);
    // Unanswered, answers "<operation>: the host dropped the call".
    ~ScriptReply();
    ScriptReply(const ScriptReply&) = delete;
    ScriptReply& operator=(const ScriptReply&) = delete;

    // Resolves the page's promise with {"ok": value} or {"err": text}; later answers are ignored.
    void answer(Answer answer);

    // A bridge Reply that answers through `reply`; copies share it, and when the last copy
    // goes without having been called, the reply answers with the error above.
    static Reply shared(std::unique_ptr<ScriptReply> reply);

  private:
    ScriptMessageReplyPtr reply_;
    GObjectPtr<JSCContext> context_;
    std::string operation_;
};

}  // namespace ov::gtk
