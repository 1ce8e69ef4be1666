#pragma once
// What a call from the page answers: a JSON value, or an Error whose text the page receives
// as the rejection of its call.
#include <functional>

#include "host/core/json.hpp"
#include "host/core/result.hpp"

namespace ov {

using Answer = Result<Json>;

// The answer of an operation that has no value: null, or its error.
inline Answer answer_of(Status status) {
    if (status.ok()) return Json(nullptr);
    return std::move(status).take_error();
}

// Sends the answer of one call back to the page. Called exactly once per call, on the
// main thread, possibly after the handler has returned (dialogs, PDF export).
using Reply = std::function<void(Answer)>;

}  // namespace ov
