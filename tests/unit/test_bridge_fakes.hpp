/*
 * Stands in for the window, the dialogs, the link opener and the event channel, so tests can drive
 * the host code without a desktop. The window is a gmock mock whose calls a test sets expectations
 * on; the others are hand-written recorders that keep what they were given in public vectors. They
 * differ in when they complete: the dialog fake holds each completion until the test runs it,
 * while the opener completes inside the call. Answers are gathered in a log, so their number and
 * order can be checked.
 */
#pragma once
// Fakes of the platform facilities for the bridge and command tests.
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/facilities.hpp"

namespace ov::test {

class MockShellWindow : public ShellWindow {
  public:
    MOCK_METHOD(std::string, label, (), (const, override));
    MOCK_METHOD(std::optional<Json>, query, (std::string_view name), (const, override));
    MOCK_METHOD(void, set_title, (const std::string& title), (override));
    MOCK_METHOD(void, set_theme, (const std::optional<std::string>& theme), (override));
    MOCK_METHOD(void, close, (), (override));
    MOCK_METHOD(Status, print_page, (), (override));
    MOCK_METHOD(void, export_pdf,
                (const std::string& path, std::optional<pdf::Navigation> navigation, std::function<void(Status)> done),
                (override));
};

// Keeps each dialog's options and completion, so a test decides when and how it closes.
class FakeDialogs : public DialogFacility {
  public:
    // One completion is kept per kind of dialog: a second save before save_done has run replaces
    // the first completion, while saved keeps the options of both.
    void save(const SaveDialogOptions& options,
              std::function<void(std::optional<std::string>)> done) override {
        saved.push_back(options);
        save_done = std::move(done);
    }
    void open(const OpenDialogOptions& options,
              std::function<void(std::vector<std::string>)> done) override {
        opened.push_back(options);
        open_done = std::move(done);
    }
    void message(const MessageDialogOptions& options, std::function<void()> done) override {
        messages.push_back(options);
        message_done = std::move(done);
    }

    std::vector<SaveDialogOptions> saved;
    std::vector<OpenDialogOptions> opened;
    std::vector<MessageDialogOptions> messages;
    std::function<void(std::optional<std::string>)> save_done;
    std::function<void(std::vector<std::string>)> open_done;
    std::function<void()> message_done;
};

class FakeOpener : public LinkOpener {
  public:
    Status open_url(const std::string& url) override {
        urls.push_back(url);
        return {};
    }
    // Runs done before returning, so the answer is already there when the caller gets control
    // back.
    void reveal(const std::string& path, std::function<void(Status)> done) override {
        revealed.push_back(path);
        done({});
    }
    std::vector<std::string> urls;
    std::vector<std::string> revealed;
};

class RecordingDelivery : public EventDelivery {
  public:
    // The payload is kept as JSON text, so a string is compared with its quotes.
    void deliver(const std::string& event, const std::string& payload_json) override {
        delivered.emplace_back(event, payload_json);
    }
    std::vector<std::pair<std::string, std::string>> delivered;
};

// Collects the answers a call sends.
struct AnswerLog {
    std::vector<Answer> answers;
    // The callback points back to this log, so the log must outlive every call that may still
    // answer. Repeated answers are appended, which makes a double answer visible.
    Reply reply() {
        return [this](Answer answer) { answers.push_back(std::move(answer)); };
    }
};

}  // namespace ov::test
