#pragma once
// A driven clock for the settings store's timers, and file helpers for the persistence tests.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "host/core/facilities.hpp"

namespace ov::test {

class FakeTimers : public Timers {
  public:
    Id start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        const Id id = ++last_;
        pending_.emplace(id, Pending{now_ + delay, std::move(fire)});
        return id;
    }
    void cancel(Id id) override { pending_.erase(id); }

    // Moves the clock forward, firing every timer that falls due on the way, in order.
    void advance(std::chrono::milliseconds step) {
        const auto until = now_ + step;
        for (;;) {
            auto due = pending_.end();
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (it->second.at <= until &&
                    (due == pending_.end() || it->second.at < due->second.at))
                    due = it;
            }
            if (due == pending_.end()) break;
            now_ = due->second.at;
            auto fire = std::move(due->second.fire);
            pending_.erase(due);
            fire();
        }
        now_ = until;
    }
    std::size_t pending() const { return pending_.size(); }

  private:
    struct Pending {
        std::chrono::milliseconds at;
        std::function<void()> fire;
    };
    std::chrono::milliseconds now_{0};
    Id last_ = 0;
    std::map<Id, Pending> pending_;
};

// The whole content of a file, or nothing when it cannot be read.
inline std::optional<std::string> file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file)) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ov::test
