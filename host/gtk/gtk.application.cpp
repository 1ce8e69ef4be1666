#include "host/gtk/gtk.application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/asset_table.hpp"
#include "host/assets/embedded_asset.hpp"
#include "host/bridge/router.hpp"
#include "host/commands/commands.hpp"
#include "host/commands/dispatcher.hpp"
#include "host/config/app_config.hpp"
#include "host/events/event_hub.hpp"
#include "host/cli/instance_lock.hpp"
#include "host/cli/launch_plan.hpp"
#include "host/files/opened_file.hpp"
#include "host/gtk/gtk.app_icon.hpp"
#include "host/gtk/gtk.automation.hpp"
#include "host/gtk/gtk.dialogs.hpp"
#include "host/gtk/gtk.file_monitor.hpp"
#include "host/gtk/gtk.main_thread.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/gtk/gtk.link_opener.hpp"
#include "host/gtk/gtk.main_window.hpp"
#include "host/gtk/gtk.menu_bar.hpp"
#include "host/gtk/gtk.page_events.hpp"
#include "host/gtk/gtk.printing.hpp"
#include "host/gtk/gtk.recent_documents.hpp"
#include "host/gtk/gtk.schemes.hpp"
#include "host/gtk/gtk.script_reply.hpp"
#include "host/gtk/gtk.startup_trace.hpp"
#include "host/gtk/gtk.timers.hpp"
#include "host/gtk/gtk.window_proxy.hpp"
#include "host/gtk/gtk.window_state.hpp"
#include "host/markdown/conversion_service.hpp"
#include "host/menu/menu_model.hpp"
#include "host/navigation/local_target.hpp"
#include "host/url/file_url.hpp"
#include "host/watch/live_reload.hpp"
#include "host/persistence/data_folder.hpp"
#include "host/persistence/settings_store_backend.hpp"
#include "host/persistence/store_table.hpp"
#include "host/persistence/window_state.hpp"

namespace ov::gtk {
namespace {

constexpr int kFatalStatus = 101;

std::optional<std::string> environment_value(const char* name) {
    const char* value = g_getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The per-user folder of the settings and window state files, from the environment.
std::optional<std::filesystem::path> settings_folder() {
    return user_data_folder({environment_value("XDG_CONFIG_HOME"), environment_value("HOME")},
                            app_config.identity.identifier);
}

// Without a folder the window state lives for this run only: a path that is never written.
std::optional<WindowStateKeeper> make_window_state(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return std::nullopt;
    return std::make_optional<WindowStateKeeper>(*folder / kWindowStateFileName);
}

class Application {
  public:
    explicit Application(std::vector<std::string> arguments)
        : arguments_(std::move(arguments)), automation_(automation_requested(arguments_)) {
        convert_launch_document_ahead();
    }

    int run(char* program);

  private:
    GObjectPtr<GtkApplication> create_application(bool unique) const;
    bool forwarded_to_running_instance(GtkApplication* app, char* program);
    void on_ready();
    void on_open(GFile** files, int count);
    void on_dropped(const std::vector<std::string>& uris);
    void show_document(const std::string& path);
    void on_shutdown();
    void save_state();
    void fail(const char* what, const std::string& reason);
    void convert_launch_document_ahead();
    MainWindow* window() const { return window_ && window_->window() ? window_.get() : nullptr; }
    WebKitWebView* view() const { return window() ? window_->view() : nullptr; }

    const std::vector<std::string> arguments_;  // the launch's file arguments
    const bool automation_;
    // Conversions on a thread of their own; the launch document's starts at once.
    ConversionService conversions_{post_to_main_thread};

    // The host's facilities and shared state, created in this order.
    GtkLinkOpener link_opener_;
    const std::optional<std::filesystem::path> settings_folder_ = settings_folder();
    GlibTimers timers_;
    StoreTable stores_{settings_folder_, timers_};
    SettingsStoreBackend settings_store_{stores_};
    GtkDialogs dialogs_{[this] { return window() ? window()->window() : nullptr; }};
    std::optional<WindowStateKeeper> window_state_ = make_window_state(settings_folder_);
    OpenedFile opened_file_;
    WindowProxy window_proxy_{[this] { return window(); }};
    PageEvents page_events_{[this] { return view(); }};
    EventHub events_{page_events_};
    GioFileMonitor file_monitor_;
    RecentDocuments recent_documents_;
    // The shown document is the one the page read last; the page reloads it when it changes.
    LiveReload live_reload_{file_monitor_, timers_, [this](const std::string& path) {
                                events_.emit("file-changed", Json(path));
                            }};
    BridgeRouter router_{BridgeServices{
        CommandContext{arguments_, opened_file_, window_proxy_,
                       [this](const std::string& path) {
                           live_reload_.document_read(path);
                           recent_documents_.document_shown(path);
                       },
                       [this](const std::string& path, std::function<void(Status)> done) {
                           link_opener_.reveal(path, std::move(done));
                       },
                       [this](std::string text, Reply reply) {
                           conversions_.convert(std::move(text), std::move(reply));
                       }},
        dialogs_, link_opener_, events_, settings_store_}};

    AssetTable assets_{embedded_page_assets()};
    Printer printer_;
    GObjectPtr<GtkApplication> app_;
    GObjectPtr<WebKitWebContext> context_;
    std::unique_ptr<AutomationHost> automation_host_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<WindowStateLink> window_state_link_;
    // Held while this viewer owns the session's name, so that launches know it runs.
    std::optional<InstanceLock> instance_lock_;
    int exit_status_ = 0;
};

GObjectPtr<GtkApplication> Application::create_application(bool unique) const {
    GApplicationFlags flags = G_APPLICATION_HANDLES_OPEN;
    // Under the automation driver every launch is its own viewer.
    if (!unique || automation_) flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
    const std::string id(app_config.identity.identifier);
    return adopt(gtk_application_new(id.c_str(), flags));
}

// A viewer already runs: hand it the files this launch names (or just raise its window)
// through GApplication's own command line handling, and stop here.
bool Application::forwarded_to_running_instance(GtkApplication* app, char* program) {
    if (!g_application_get_is_remote(G_APPLICATION(app))) return false;
    std::vector<std::string> files = plan_launch(arguments_).files;
    // "--" keeps file names that start with "-" from being read as options.
    std::vector<char*> forwarded = {program, const_cast<char*>("--")};
    for (std::string& file : files) forwarded.push_back(file.data());
    if (files.empty()) forwarded.pop_back();
    forwarded.push_back(nullptr);
    g_application_run(G_APPLICATION(app), static_cast<int>(forwarded.size() - 1), forwarded.data());
    return true;
}

int Application::run(char* program) {
    // WebKit's overlay scrollbars repaint the page about 55 times a second for as long as a
    // document taller than the window is shown (some 7 % of a core while nothing happens);
    // classic scrollbars do not. A choice made in the environment stays.
    g_setenv("GTK_OVERLAY_SCROLLING", "0", FALSE);
    // Registering starts GTK up, which would exit on its own without a display.
    if (!gtk_init_check(nullptr, nullptr)) {
        fail("building", "cannot open the display");
        return exit_status_;
    }
    trace_startup("gtk-init");
    app_ = create_application(true);
    GErrorPtr error;
    bool owns_name = !automation_;
    if (!g_application_register(G_APPLICATION(app_.get()), nullptr, out(error))) {
        // No session bus: this viewer runs alone.
        owns_name = false;
        app_ = create_application(false);
        if (!g_application_register(G_APPLICATION(app_.get()), nullptr, out(error))) {
            fail("building", error ? error->message : "cannot register");
            return exit_status_;
        }
    }
    if (forwarded_to_running_instance(app_.get(), program)) return 0;
    trace_startup("registered");
    if (owns_name) {
        const auto lock_path = instance_lock_path(environment_value("XDG_RUNTIME_DIR").value_or(""),
                                                  environment_value("DBUS_SESSION_BUS_ADDRESS").value_or(""),
                                                  app_config.identity.identifier);
        if (lock_path) instance_lock_ = InstanceLock::take(*lock_path);
    }

    g_signal_connect_swapped(app_.get(), "activate",
                             G_CALLBACK(+[](Application* self) { self->on_ready(); }), this);
    g_signal_connect(app_.get(), "open",
                     G_CALLBACK(+[](GApplication*, GFile** files, int count, const char*,
                                    Application* self) { self->on_open(files, count); }),
                     this);
    g_signal_connect_swapped(app_.get(), "shutdown",
                             G_CALLBACK(+[](Application* self) { self->on_shutdown(); }), this);
    // Ended by the session or a terminal: quit as Quit does, so the state files are written.
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal_number, +[](gpointer app) -> gboolean {
            g_application_quit(G_APPLICATION(app));
            return G_SOURCE_CONTINUE;
        }, app_.get());
    }

    // Only the program name goes to GApplication: this launch's own arguments stay command
    // line arguments for the page and never become open requests.
    char* only_program[] = {program, nullptr};
    const int status = g_application_run(G_APPLICATION(app_.get()), 1, only_program);
    return exit_status_ != 0 ? exit_status_ : status;
}

void Application::on_ready() {
    if (window_) {
        if (window()) gtk_window_present(window()->window());
        return;
    }
    trace_startup("ready");
    limit_reply_heap();
    use_app_icon_for_windows();
    context_ = adopt(webkit_web_context_new_ephemeral());
    register_schemes(context_.get(), assets_);
    if (automation_) {
        automation_host_ = std::make_unique<AutomationHost>(
            context_.get(), [this] { return view(); },
            [this] { g_application_quit(G_APPLICATION(app_.get())); });
    }

    trace_startup("context");
    MainWindow::Hooks hooks;
    hooks.on_message = [this](const BridgeCall& call, const std::string& origin, Reply reply) {
        router_.handle(call, Caller{std::string(app_config.window.label), origin},
                       std::move(reply));
    };
    hooks.on_page_loading = [this] { events_.clear(); };
    hooks.on_history_button = [this](bool back) {
        forward_menu_event(events_, back ? "go-back" : "go-forward");
    };
    hooks.on_dropped = [this](const std::vector<std::string>& uris) { on_dropped(uris); };
    window_ = std::make_unique<MainWindow>(app_.get(), context_.get(), automation_, printer_,
                                           link_opener_, std::move(hooks));
    trace_startup("window-built");
    // The saved geometry is applied before the window is first shown.
    if (window_state_) {
        window_state_link_ = std::make_unique<WindowStateLink>(*window_state_, window_->window());
    } else {
        gtk_widget_show(GTK_WIDGET(window_->window()));
    }

    trace_startup("window-shown");
    // The setup step: the menu bar is in place before any page script can run.
    MenuBarResult menu =
        build_menu_bar([this](const std::string& id) { forward_menu_event(events_, id); },
                       MenuBarTarget{[this] { return view(); },
                                     [this] { return window() ? window()->window() : nullptr; }},
                       RecentMenu{[this](std::function<void(std::vector<std::string>)> answer) {
                                      recent_documents_.documents(std::move(answer));
                                  },
                                  [this](const std::string& path) { show_document(path); }},
                       window_->accelerators());
    if (!menu.widget) {
        fail("setting up", menu.error);
        return;
    }
    window_->install_menu_bar(menu.widget);
    trace_startup("menu-installed");
}

void Application::on_open(GFile** files, int count) {
    trace_startup("open");
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) {
        GCharPtr uri(g_file_get_uri(files[i]));
        if (uri) urls.emplace_back(uri.get());
    }
    std::optional<std::string> path = first_local_path(urls);
    if (!path) return;
    opened_file_.replace(*path);
    events_.emit("open-file", Json(*path));
    if (window()) gtk_window_present(window()->window());
}

// A document chosen in the window (a recent one, a drop) reaches the page the way a
// handed-over one does.
void Application::show_document(const std::string& path) {
    events_.emit("open-file", Json(path));
}

void Application::on_dropped(const std::vector<std::string>& uris) {
    const DropVerdict verdict = decide_drop(uris, probe_disk);
    if (!verdict.act) return;
    if (verdict.target.action == TargetAction::show) {
        show_document(verdict.target.path);
    } else {
        events_.emit("notice", target_json(verdict.target));
    }
}

// The launch document is read and converted on the conversions' thread while GTK and the
// web engine start; the page's request for its text is answered with what was made.
void Application::convert_launch_document_ahead() {
    std::optional<std::string> path = launch_argument_file(arguments_);
    if (!path) return;
    conversions_.convert_ahead(
        [path = *path]() -> std::optional<std::string> {
            Answer text = read_md_file(path);
            if (!text.ok() || !text.value().is_string()) return std::nullopt;
            return text.value().get<std::string>();
        },
        [] { trace_startup("launch-conversion", "taken"); });
}

void Application::on_shutdown() {
    save_state();
    window_state_link_.reset();
    window_.reset();
    automation_host_.reset();
}

// At the end: the window state (refreshed from the window if it is still open) and every
// open settings store are written now. Failures are told on standard error only.
void Application::save_state() {
    if (window_state_) {
        std::vector<StateWindow*> open;
        if (window_state_link_ && window_state_link_->open_window()) {
            open.push_back(window_state_link_->open_window());
        }
        if (Status written = window_state_->write(open); !written.ok()) {
            g_printerr("ov-md-viewer: the window state was not saved: %s\n",
                       written.error().text.c_str());
        }
    }
    for (const Error& failure : stores_.save_all()) {
        g_printerr("ov-md-viewer: the settings were not saved: %s\n", failure.text.c_str());
    }
}

void Application::fail(const char* what, const std::string& reason) {
    g_printerr("ov-md-viewer: %s the application failed: %s\n", what, reason.c_str());
    exit_status_ = kFatalStatus;
    if (app_) g_application_quit(G_APPLICATION(app_.get()));
}

}  // namespace

int run(int argc, char** argv) {
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    Application application(std::move(arguments));
    return application.run(argc > 0 ? argv[0] : const_cast<char*>("ov-md-viewer"));
}

}  // namespace ov::gtk
