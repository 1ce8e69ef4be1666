#pragma once
// Turns a bridge answer into the value that settles the page's postMessage promise.
#include <webkit2/webkit2.h>

#include "host/bridge/answer.hpp"

namespace ov::gtk {

// Resolves the page's promise with {"ok": value} or {"err": text}. `context` is the script
// context the message came from.
void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, Answer answer);

}  // namespace ov::gtk
