#pragma once
// Conversions of Markdown text to HTML parts on a worker thread of their own, so that the
// window never waits for one; each answer is handed back on the main thread. The launch
// document is read and converted there as soon as the host starts, while GTK and the web
// engine start: when the page then asks for exactly that text, the answer is the one made.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/core/answer.hpp"

namespace ov {

class ConversionService {
  public:
    // Runs a task on the main thread (the shell's event loop), from any thread.
    using PostToMain = std::function<void(std::function<void()>)>;
    // Reads the launch document's text; nullopt when it cannot be read (the page then
    // reads it, and says why).
    using ReadText = std::function<std::optional<std::string>()>;

    explicit ConversionService(PostToMain post_to_main);
    // Waits for the conversion under way, if any; those not started are dropped unanswered.
    ~ConversionService();
    ConversionService(const ConversionService&) = delete;
    ConversionService& operator=(const ConversionService&) = delete;

    // Reads and converts the launch document ahead of the page's asking; `taken` runs on the
    // main thread when the page's request is answered with it.
    void convert_ahead(ReadText read, std::function<void()> taken = {});
    // Converts `text`; `reply` gets the parts, [{html, depth}, ...], on the main thread.
    void convert(std::string text, Reply reply);

  private:
    void add(std::function<void()> run);
    void work();

    PostToMain post_to_main_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // Touched on the worker thread only: the launch document's text and its answer.
    struct Made {
        std::string text;
        Json parts;
        std::function<void()> taken;
    };
    std::optional<Made> ahead_;
    std::thread worker_;  // last: started once everything it uses is
};

}  // namespace ov
