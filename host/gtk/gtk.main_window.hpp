#pragma once
// The viewer's one window: a menu bar above the webview that shows the embedded page.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "host/bridge/bridge_call.hpp"
#include "host/core/answer.hpp"
#include "host/core/facilities.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/gtk/gtk.printing.hpp"

namespace ov::gtk {

class MainWindow final : public ShellWindow {
  public:
    struct Hooks {
        // A call of the page, parsed once; `reply` answers it (or answers an error when dropped).
        std::function<void(const BridgeCall& call, const std::string& origin, Reply reply)>
            on_message;
        // A new page document starts loading: listeners of the old one are gone.
        std::function<void()> on_page_loading;
        std::function<void()> on_destroyed;
        // The mouse's back (true) or forward (false) button was pressed over the page.
        std::function<void(bool back)> on_history_button;
        // Files or addresses were dropped on the window: its text/uri-list, in order.
        std::function<void(const std::vector<std::string>& uris)> on_dropped;
    };

    // Creates the window from the configuration and starts loading the page at once; the
    // window is not shown yet.
    MainWindow(GtkApplication* app, WebKitWebContext* context, bool automation, Printer& printer,
               LinkOpener& opener, Hooks hooks);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    // Puts the menu bar above the webview.
    void install_menu_bar(GtkWidget* menu_bar);
    // The window's keyboard accelerators (the menu's standard editing items).
    GtkAccelGroup* accelerators() const { return accelerators_.get(); }

    // ShellWindow
    std::string label() const override;
    std::optional<Json> query(std::string_view name) const override;
    void set_title(const std::string& title) override;
    void set_theme(const std::optional<std::string>& theme) override;
    void close() override;
    Status print_page() override;
    void export_pdf(const std::string& path, std::optional<pdf::Navigation> navigation,
                    std::function<void(Status)> done) override;

  private:
    // Loads the page; the only main-frame load the navigation policy lets through.
    void load_page();
    void on_script_message(JSCValue* value, WebKitScriptMessageReply* reply);
    void accept_dropped_files();
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, MainWindow* self);

    GtkWindow* window_ = nullptr;  // owned by GTK's list of toplevels
    GtkWidget* box_ = nullptr;
    WebKitWebView* view_ = nullptr;  // owned by the window
    GObjectPtr<WebKitUserContentManager> content_manager_;
    GObjectPtr<GtkAccelGroup> accelerators_;
    Printer& printer_;
    LinkOpener& opener_;
    Hooks hooks_;
    gboolean system_prefers_dark_ = FALSE;
    std::string host_request_;  // the address of the host's own load until it commits
};

}  // namespace ov::gtk
