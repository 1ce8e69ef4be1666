#pragma once
// Turns a bridge answer into the value that settles the page's postMessage promise.
#include <webkit2/webkit2.h>

#include "host/core/answer.hpp"

namespace ov::gtk {

// Keeps the host's own script engine from piling up answers. Every answer becomes a string in
// that engine, and a large one (an image in Base64) stays there until the engine collects
// garbage; left to its own heuristics it lets several such strings accumulate. Call before
// the first web view exists: the engine reads its options once, when it starts.
void limit_reply_heap();

// Resolves the page's promise with {"ok": value} or {"err": text}. `context` is the script
// context the message came from.
void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, Answer answer);

}  // namespace ov::gtk
