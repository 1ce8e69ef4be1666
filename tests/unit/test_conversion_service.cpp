// Conversions on their own thread: answers come back through the main thread's queue, and the
// launch document's conversion made ahead answers the page's request for exactly its text.
#include "host/markdown/conversion_service.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

namespace ov {
namespace {

// The main loop, played by the test: tasks queue up and run when the test runs them.
class MainQueue {
  public:
    ConversionService::PostToMain poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        };
    }
    // Runs the tasks posted until `count` have run, waiting for the worker up to a few seconds.
    void run(std::size_t count) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (count > 0 && std::chrono::steady_clock::now() < give_up) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (!tasks_.empty()) {
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
            }
            if (task) {
                task();
                count--;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_EQ(count, 0u) << "the worker never answered";
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

TEST(ConversionService, AnswersOnTheMainThreadInTheOrderAsked) {
    MainQueue main;
    ConversionService service(main.poster());
    std::vector<Json> answers;
    service.convert("# One\n", [&](Answer answer) { answers.push_back(answer.value()); });
    service.convert("*two*\n", [&](Answer answer) { answers.push_back(answer.value()); });
    main.run(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], Json::parse(R"([{"html":"<h1>One</h1>\n","depth":1}])"));
    EXPECT_EQ(answers[1], Json::parse(R"([{"html":"<p><em>two</em></p>\n","depth":2}])"));
}

TEST(ConversionService, TheLaunchDocumentIsAnsweredOnceWithWhatWasMadeAhead) {
    MainQueue main;
    ConversionService service(main.poster());
    std::atomic<int> reads = 0;
    int taken = 0;
    service.convert_ahead(
        [&]() -> std::optional<std::string> {
            reads++;
            return "# Launch\n";
        },
        [&] { taken++; });
    std::vector<Json> answers;
    auto keep = [&](Answer answer) { answers.push_back(answer.value()); };
    // The first screen of a long document is asked for first: a text of its own.
    service.convert("# Start\n", keep);
    service.convert("# Launch\n", keep);
    service.convert("# Launch\n", keep);
    main.run(3);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(taken, 1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0][0]["html"], "<h1>Start</h1>\n");
    EXPECT_EQ(answers[1], answers[2]);
    EXPECT_EQ(answers[1][0]["html"], "<h1>Launch</h1>\n");
}

TEST(ConversionService, AnUnreadableLaunchDocumentLeavesThePageToConvert) {
    MainQueue main;
    ConversionService service(main.poster());
    int taken = 0;
    service.convert_ahead([]() -> std::optional<std::string> { return std::nullopt; }, [&] { taken++; });
    std::optional<Json> answer;
    service.convert("", [&](Answer got) { answer = got.value(); });
    main.run(1);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(answer, Json::parse(R"([{"html":"","depth":0}])"));
}

TEST(ConversionService, EndsWithoutAnsweringWhatItHadNotStarted) {
    MainQueue main;
    {
        ConversionService service(main.poster());
        for (int i = 0; i < 50; i++) service.convert(std::string(100000, '*'), [](Answer) {});
    }
    SUCCEED();
}

}  // namespace
}  // namespace ov
