#pragma once
// What a bridge call answers: a JSON value, or one error text that the page receives as
// the rejection of its call.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

namespace ov {

using Json = nlohmann::json;

class Answer {
  public:
    static Answer value(Json v) { return Answer(std::move(v), {}, true); }
    static Answer error(std::string text) { return Answer(nullptr, std::move(text), false); }

    bool ok() const { return ok_; }
    const Json& value() const& { return value_; }
    Json&& take_value() && { return std::move(value_); }
    const std::string& error() const { return error_; }

  private:
    Answer(Json v, std::string e, bool ok) : value_(std::move(v)), error_(std::move(e)), ok_(ok) {}
    Json value_;
    std::string error_;
    bool ok_;
};

// Sends the answer of one call back to the page. Called exactly once per call, on the
// main thread, possibly after the handler has returned (dialogs, PDF export).
using Reply = std::function<void(Answer)>;

}  // namespace ov
