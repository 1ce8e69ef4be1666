/*
 * Runs conversions one at a time on the worker, in the order they were queued. The lock covers
 * jobs_ and stopping_; ahead_ needs none, because only queued jobs touch it.
 */
#include "host/markdown/conversion_service.hpp"

#include "host/markdown/markdown_converter.hpp"

namespace ov {
namespace {

// The parts of `text` as the page receives them: [{html, depth}, ...].
Json converted_parts(std::string_view text) {
    Json parts = Json::array();
    for (HtmlPart& part : convert_markdown(text)) {
        parts.push_back(Json{{"html", std::move(part.html)}, {"depth", part.depth}});
    }
    return parts;
}

}  // namespace

ConversionService::ConversionService(PostToMain post_to_main)
    : post_to_main_(std::move(post_to_main)), worker_([this] { work(); }) {}

ConversionService::~ConversionService() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    worker_.join();
}

void ConversionService::add(std::function<void()> run) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(run));
    }
    wake_.notify_one();
}

void ConversionService::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run without the lock, so that add() never waits for a conversion.
        job();
    }
}

// Must be queued before the request it is to serve: a convert() that arrives meanwhile waits its
// turn and then finds ahead_ filled.
void ConversionService::convert_ahead(ReadText read, std::function<void()> taken) {
    add([this, read = std::move(read), taken = std::move(taken)]() mutable {
        std::optional<std::string> text = read();
        // ahead_ stays as it was, and a later request converts its own text.
        if (!text) return;
        Json parts = converted_parts(*text);
        ahead_ = Made{std::move(*text), std::move(parts), std::move(taken)};
    });
}

void ConversionService::convert(std::string text, Reply reply) {
    add([this, text = std::move(text), reply = std::move(reply)]() mutable {
        std::function<void()> taken;
        Json parts;
        // The conversion made ahead serves once: the launch document's text is asked for once.
        if (ahead_ && ahead_->text == text) {
            parts = std::move(ahead_->parts);
            taken = std::move(ahead_->taken);
            ahead_.reset();
        } else {
            parts = converted_parts(text);
        }
        // The task holds everything it needs and does not capture the service.
        post_to_main_([reply = std::move(reply), parts = std::move(parts), taken = std::move(taken)]() mutable {
            reply(Answer(std::move(parts)));
            if (taken) taken();
        });
    });
}

}  // namespace ov
