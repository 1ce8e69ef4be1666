// Whole bridge messages from the page: parsing, the permission check, the routing and the
// decoding of every operation's arguments, against facilities that answer at once.
#include <glib.h>

#include <map>

#include "host/bridge/router.hpp"
#include "host/url/external_address.hpp"
#include "host/url/percent.hpp"
#include "host/persistence/settings_store_backend.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

class QuietWindow : public ov::ShellWindow {
  public:
    std::string label() const override { return "main"; }
    std::optional<ov::Json> query(std::string_view) const override { return ov::Json(false); }
    void set_title(const std::string&) override {}
    void set_theme(const std::optional<std::string>&) override {}
    void close() override {}
    ov::Status print_page() override { return {}; }
    void export_pdf(const std::string&, std::optional<ov::pdf::Navigation>,
                    std::function<void(ov::Status)> done) override {
        done({});
    }
};

class CancelledDialogs : public ov::DialogFacility {
  public:
    void save(const ov::SaveDialogOptions&,
              std::function<void(std::optional<std::string>)> done) override {
        done(std::nullopt);
    }
    void open(const ov::OpenDialogOptions&,
              std::function<void(std::vector<std::string>)> done) override {
        done({});
    }
    void message(const ov::MessageDialogOptions&, std::function<void()> done) override { done(); }
};

// Automatic saves wait until the message has been answered, then all run.
class ManualTimers : public ov::Timers {
  public:
    Id start(std::chrono::milliseconds, std::function<void()> fire) override {
        pending_.emplace(++last_, std::move(fire));
        return last_;
    }
    void cancel(Id id) override { pending_.erase(id); }
    void run_all() {
        while (!pending_.empty()) {
            auto fire = std::move(pending_.begin()->second);
            pending_.erase(pending_.begin());
            fire();
        }
    }

  private:
    Id last_ = 0;
    std::map<Id, std::function<void()>> pending_;
};

// A mail address that reaches the desktop carries no attachment parameter.
bool names_attachment(std::string_view url) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return false;
    std::string_view rest = url.substr(query + 1);
    while (true) {
        const std::size_t amp = rest.find('&');
        const std::string_view parameter = rest.substr(0, amp);
        const std::string name = ov::percent_decode_bytes(parameter.substr(0, parameter.find('=')));
        if (g_ascii_strcasecmp(name.c_str(), "attach") == 0 ||
            g_ascii_strcasecmp(name.c_str(), "attachment") == 0) {
            return true;
        }
        if (amp == std::string_view::npos) return false;
        rest.remove_prefix(amp + 1);
    }
}

class CheckingOpener : public ov::LinkOpener {
  public:
    ov::Status open_url(const std::string& url) override {
        OV_FUZZ_CHECK(ov::is_external_address(url));
        OV_FUZZ_CHECK(ov::address_for_desktop(url) == url);
        if (g_ascii_strncasecmp(url.c_str(), "mailto:", 7) == 0) {
            OV_FUZZ_CHECK(!names_attachment(url));
        }
        return {};
    }
    void reveal(const std::string&, std::function<void(ov::Status)> done) override { done({}); }
};

class NoDelivery : public ov::EventDelivery {
  public:
    void deliver(const std::string& event, const std::string& payload_json) override {
        OV_FUZZ_CHECK(ov::EventHub::is_valid_event_name(event));
        OV_FUZZ_CHECK(!ov::Json::parse(payload_json, nullptr, false).is_discarded());
    }
};

// Reading the machine's special files (/proc/kcore and the like) says nothing about the
// decoding and can take long: messages naming them are left out.
bool names_special_files(const ov::Json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (const char* place : {"/proc", "/sys", "/dev"}) {
            if (text.find(place) != std::string::npos) return true;
        }
        return false;
    }
    if (value.is_structured()) {
        for (const auto& [key, member] : value.items()) {
            if (names_special_files(member)) return true;
        }
    }
    return false;
}

}  // namespace

// One message per line, handled in turn by one router, so that later calls can use what
// earlier ones opened (a store handle, a listener).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string_view> messages;
    std::string_view input = ov::fuzz::as_text(data, size);
    while (true) {
        const std::size_t line = input.find('\n');
        messages.push_back(input.substr(0, line));
        if (names_special_files(ov::Json::parse(messages.back(), nullptr, false))) return 0;
        if (line == std::string_view::npos) break;
        input.remove_prefix(line + 1);
    }

    static QuietWindow window;
    static CancelledDialogs dialogs;
    static CheckingOpener opener;
    static NoDelivery delivery;
    // The settings stores live in a scratch folder, emptied for every input.
    static const ov::fuzz::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path() / "data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    ManualTimers timers;
    ov::StoreTable stores(folder, timers);
    ov::SettingsStoreBackend store(stores);

    ov::OpenedFile opened;
    ov::EventHub events(delivery);
    ov::BridgeRouter router(ov::BridgeServices{
        .commands = {.arguments = {"/nonexistent/doc.md"}, .opened = opened, .window = window},
        .dialogs = dialogs,
        .opener = opener,
        .events = events,
        .store = store,
    });

    for (const std::string_view message : messages) {
        // The bridge's own page and a document from elsewhere: both are answered, once.
        for (const char* origin : {"app://localhost", "null"}) {
            int answers = 0;
            router.handle(message, ov::Caller{.window_label = "main", .origin = origin},
                          [&answers](ov::Answer answer) {
                              ++answers;
                              if (!answer.ok()) OV_FUZZ_CHECK(!answer.error().text.empty());
                          });
            OV_FUZZ_CHECK(answers == 1);
        }
        timers.run_all();
    }
    stores.save_all();
    return 0;
}
