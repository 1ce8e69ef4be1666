/*
 * Builds the window around a WebKit view, loads the page into it and turns GTK and WebKit signals
 * into calls of the owner's hooks. The constructor connects its handlers before load_page starts
 * the load, so they see it from the beginning. Page messages enter through on_script_message,
 * leave through the on_message hook and are answered through the reply passed along. host_request_
 * ties load_page, the load-changed handler and on_decide_policy together. After the destroy signal
 * window_ and view_ are null, which the ShellWindow methods test before they use them.
 */
#include "host/gtk/gtk.main_window.hpp"

#include <memory>
#include <string>

#include "host/assets/embedded_asset.hpp"
#include "host/config/app_config.hpp"
#include "host/gtk/gtk.script_reply.hpp"
#include "host/gtk/gtk.startup_trace.hpp"
#include "host/navigation/navigation_policy.hpp"
#include "host/url/external_address.hpp"
#include "host/url/origin.hpp"

namespace ov::gtk {
namespace {

// The signal detail "::ov" connected in the constructor must match this name, or the page's
// messages would reach no handler.
constexpr const char* kMessageHandler = "ov";

// New windows are not told apart here: on_decide_policy recognises them by the decision type. A
// resubmitted form counts as submitted, and a type without a case of its own becomes other.
NavigationKind kind_of(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return NavigationKind::link_clicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return NavigationKind::form_submitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return NavigationKind::back_forward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return NavigationKind::reload;
        default:
            return NavigationKind::other;
    }
}

// Names for the startup trace. The default stands for WEBKIT_LOAD_FINISHED, which WebKit also
// emits after a failed load, so "load-finished" alone does not mean success.
const char* load_event_name(WebKitLoadEvent event) {
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            return "load-started";
        case WEBKIT_LOAD_REDIRECTED:
            return "load-redirected";
        case WEBKIT_LOAD_COMMITTED:
            return "load-committed";
        default:
            return "load-finished";
    }
}

// Prepared before the view exists, because the view takes its content manager at construction; the
// bridge script and the handler are then in place for the very first document.
GObjectPtr<WebKitUserContentManager> make_content_manager() {
    GObjectPtr<WebKitUserContentManager> manager = adopt(webkit_user_content_manager_new());
    const std::string script(embedded_bridge_script());
    // Injected at document start, so the bridge is there before the page's own scripts run, and in
    // the top frame only: embedded frames do not get it.
    const UserScriptPtr bridge(
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager.get(), bridge.get());
    // The variant with a reply gives the page a promise for each message, which the reply object
    // made in on_script_message settles.
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager.get(), kMessageHandler, nullptr);
    return manager;
}

}  // namespace

// The printer and the opener are kept by reference and must outlive this object. Its address is
// the user data of the signal handlers below, so they must be disconnected before it goes, which
// the destructor does.
MainWindow::MainWindow(GtkApplication* app, WebKitWebContext* context, bool automation,
                       Printer& printer, LinkOpener& opener, Hooks hooks)
    : content_manager_(make_content_manager()),
      accelerators_(adopt(gtk_accel_group_new())),
      printer_(printer),
      opener_(opener),
      hooks_(std::move(hooks)) {
    const WindowConfig& config = app_config.window;
    window_ = GTK_WINDOW(gtk_application_window_new(app));
    gtk_window_set_title(window_, std::string(config.title).c_str());
    gtk_window_set_default_size(window_, static_cast<int>(config.inner_width),
                                static_cast<int>(config.inner_height));
    gtk_window_set_resizable(window_, config.resizable);
    gtk_window_set_decorated(window_, config.decorations);
    // Read before set_theme can change the property; this is the value that a later set_theme
    // without a theme goes back to.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 &system_prefers_dark_, nullptr);

    gtk_window_add_accel_group(window_, accelerators_.get());
    box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), box_);

    // These three properties can be set only while the object is constructed, hence g_object_new
    // with all of them instead of setters afterwards.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", content_manager_.get(),
                                         "is-controlled-by-automation", automation, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    // No GPU on the machines we run on; software compositing starts much faster.
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // Scripts get no window without a user's action; a window asked for by a click arrives in
    // on_decide_policy as a new-window decision.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_zoom_text_only(settings, FALSE);
    // Files dropped on the window go to the window, not to the page: the webview is no drop
    // target, the window takes file lists only.
    gtk_drag_dest_unset(GTK_WIDGET(view_));
    // Packed from the end, so that the menu bar, which install_menu_bar packs from the start
    // later, takes the top and the view fills the rest.
    gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);
    accept_dropped_files();
    // The mouse's back and forward buttons (8 and 9 in X11's numbering) walk the history.
    g_signal_connect(view_, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, MainWindow* self) -> gboolean {
                         // A quick second press also sends a GDK_2BUTTON_PRESS besides its own
                         // plain press. Skipping it keeps one history step for each press.
                         if (event->type != GDK_BUTTON_PRESS) return FALSE;
                         if (event->button != 8 && event->button != 9) return FALSE;
                         if (self->hooks_.on_history_button) {
                             // Button 8 passes true for back, button 9 false for forward.
                             self->hooks_.on_history_button(event->button == 8);
                         }
                         // The event ends here even without a hook, so WebKit does not act on the
                         // button as well.
                         return TRUE;
                     }),
                     this);

    // F7 turns the text caret on and off, as in GNOME's own web views; the page never sees it.
    g_signal_connect(view_, "key-press-event",
                     G_CALLBACK(+[](GtkWidget* widget, GdkEventKey* event, gpointer) -> gboolean {
                         // The mask leaves out Caps Lock and Num Lock, so F7 still works while
                         // they are on; Ctrl+F7 or Shift+F7 goes on to the page.
                         if (event->keyval != GDK_KEY_F7 ||
                             (event->state & gtk_accelerator_get_default_mod_mask()) != 0) {
                             return FALSE;
                         }
                         WebKitSettings* own = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(widget));
                         webkit_settings_set_enable_caret_browsing(
                             own, !webkit_settings_get_enable_caret_browsing(own));
                         return TRUE;
                     }),
                     nullptr);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    // Closing from the page (or from the automation driver) closes the window, through its
    // close request like the close button.
    g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_window_close), window_);
    g_signal_connect(
        content_manager_.get(), "script-message-with-reply-received::ov",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                       MainWindow* self) -> gboolean {
            self->on_script_message(value, reply);
            // TRUE tells WebKit that the message is handled and its reply may come later, after
            // this handler has returned.
            return TRUE;
        }),
        this);
    g_signal_connect(view_, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, MainWindow* self) {
                         trace_startup(load_event_name(event));
                         if (event == WEBKIT_LOAD_STARTED && self->hooks_.on_page_loading) {
                             self->hooks_.on_page_loading();
                         }
                         // The host's load has its document (or has failed): from now on
                         // the frame stays where it is.
                         if (event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) {
                             self->host_request_.clear();
                         }
                     }),
                     this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, MainWindow* self) {
                         // Both pointers are cleared before the hook runs: code called from it
                         // finds the window gone, and the destructor does not destroy it a second
                         // time.
                         self->window_ = nullptr;
                         self->view_ = nullptr;
                         if (self->hooks_.on_destroyed) self->hooks_.on_destroyed();
                     }),
                     this);

    if (startup_traced()) {
        // The first dozen frames the view draws, then every fiftieth: a page that keeps repainting shows.
        g_signal_connect_after(view_, "draw",
                               G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                                   static int draws = 0;
                                   // Traces draws 1 to 12, then 50, 100, 150 and so on.
                                   if (++draws <= 12 || draws % 50 == 0) {
                                       trace_startup("view-draw", std::to_string(draws).c_str());
                                   }
                                   return FALSE;
                               }),
                               nullptr);
    }
    trace_startup("view-created");
    load_page();
    // The window itself is shown once its saved geometry is applied.
    gtk_widget_show_all(box_);
}

// The handlers go first, so destroying the window here does not call on_destroyed on an object
// being torn down. If GTK destroyed the window earlier, both pointers are null and just the
// content manager's handlers are left to disconnect.
MainWindow::~MainWindow() {
    if (view_) g_signal_handlers_disconnect_by_data(view_, this);
    if (content_manager_) g_signal_handlers_disconnect_by_data(content_manager_.get(), this);
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
}

// Every message gets its reply object before anything else runs, so an exception or a
// handler that never answers still settles the page's promise (with an error).
void MainWindow::on_script_message(JSCValue* value, WebKitScriptMessageReply* reply) {
    try {
        // A value that is not a string leaves text null and is parsed as an empty message.
        GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
        const BridgeCall call = parse_bridge_message(text ? text.get() : "");
        if (startup_traced()) trace_startup("message", call.label().c_str());
        Reply answer = ScriptReply::shared(
            std::make_unique<ScriptReply>(reply, jsc_value_get_context(value), call.label()));
        // The origin is taken from the view's current address, not from the message; without a
        // view or an address it is the origin of an empty string.
        const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
        hooks_.on_message(call, origin_of(uri ? uri : ""), std::move(answer));
    } catch (const std::exception& failure) {
        // Nothing may unwind into WebKit; the dropped reply has answered the page.
        g_printerr("ov-md-viewer: a message of the page failed: %s\n", failure.what());
    } catch (...) {
        g_printerr("ov-md-viewer: a message of the page failed\n");
    }
}

void MainWindow::load_page() {
    // Set before the load starts, because on_decide_policy compares nothing itself but passes this
    // address to the policy. The load-changed handler clears it once the load commits or finishes,
    // so later navigations are judged with an empty one.
    host_request_ = std::string(kAppEntryUrl);
    webkit_web_view_load_uri(view_, host_request_.c_str());
}

void MainWindow::accept_dropped_files() {
    static const GtkTargetEntry kFileList[] = {
        {const_cast<char*>("text/uri-list"), GTK_TARGET_OTHER_APP, 0}};
    // With GTK_DEST_DEFAULT_ALL GTK itself answers the drag's motion, requests the data and
    // finishes the drop, so the handler below needs only to read what arrives.
    gtk_drag_dest_set(GTK_WIDGET(window_), GTK_DEST_DEFAULT_ALL, kFileList, 1, GDK_ACTION_COPY);
    g_signal_connect(window_, "drag-data-received",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data,
                                    guint, guint, MainWindow* self) {
                         // Null when the data holds no addresses; the loop is then skipped and the
                         // hook gets an empty list.
                         GStrvPtr uris(gtk_selection_data_get_uris(data));
                         std::vector<std::string> list;
                         for (char** uri = uris.get(); uri && *uri; ++uri) list.emplace_back(*uri);
                         if (self->hooks_.on_dropped) self->hooks_.on_dropped(list);
                     }),
                     this);
}

void MainWindow::install_menu_bar(GtkWidget* menu_bar) {
    gtk_box_pack_start(GTK_BOX(box_), menu_bar, FALSE, FALSE, 0);
    // The constructor's gtk_widget_show_all ran before this widget was in the box, so it has to be
    // shown here.
    gtk_widget_show_all(menu_bar);
}

// Settles navigation and new-window decisions at once, with use or ignore, and leaves just
// response decisions to WebKit.
gboolean MainWindow::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, MainWindow* self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // WebKit's default
    // The cast holds for navigation and new-window decisions alone; a response decision is of
    // another class, which is why it is turned away first.
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const char* current = webkit_web_view_get_uri(view);
    const NavigationKind kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                    ? NavigationKind::new_window
                                    : kind_of(webkit_navigation_action_get_navigation_type(action));
    // A null address, as before anything was loaded, becomes an empty string.
    const MainFrameState frame{current ? current : "", self->host_request_};
    switch (decide_navigation(target ? target : "", kind, frame)) {
        case NavigationVerdict::allow:
            webkit_policy_decision_use(decision);
            break;
        case NavigationVerdict::open_externally:
            // The view drops the navigation and keeps its document, whether or not the desktop
            // then manages to open the address; a failure is just logged.
            webkit_policy_decision_ignore(decision);
            if (Status opened = self->opener_.open_url(address_for_desktop(target)); !opened.ok()) {
                g_printerr("ov-md-viewer: cannot open %s: %s\n", target, opened.error().text.c_str());
            }
            break;
        case NavigationVerdict::refuse:
            webkit_policy_decision_ignore(decision);
            break;
    }
    // TRUE stops WebKit's default handler from deciding again.
    return TRUE;
}

std::string MainWindow::label() const {
    return std::string(app_config.window.label);
}

// Answers nullopt both for an unknown name and for any name once the window is destroyed, so a
// caller cannot tell the two apart.
std::optional<Json> MainWindow::query(std::string_view name) const {
    if (!window_) return std::nullopt;
    GtkWidget* widget = GTK_WIDGET(window_);
    GdkWindow* gdk = gtk_widget_get_window(widget);
    // There is no GdkWindow until the widget is realized. The state is then 0, which reads as
    // neither minimized nor fullscreen.
    const GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
    int x = 0, y = 0, width = 0, height = 0;
    if (name == "title")
        return Json(gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "");
    if (name == "theme") {
        gboolean dark = FALSE;
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark,
                     nullptr);
        // This is the application-wide setting that set_theme writes, not the theme's name: a
        // theme that is dark by itself still answers "light" while the setting is off.
        return Json(dark ? "dark" : "light");
    }
    if (name == "inner_size" || name == "outer_size") {
        gtk_window_get_size(window_, &width, &height);
        // The frame's extents include the window manager's decorations. Before the window is
        // realized the outer size is the same as the inner one.
        if (name == "outer_size" && gdk) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            width = frame.width;
            height = frame.height;
        }
        return Json{{"width", width}, {"height", height}};
    }
    if (name == "inner_position" || name == "outer_position") {
        gtk_window_get_position(window_, &x, &y);
        return Json{{"x", x}, {"y", y}};
    }
    if (name == "scale_factor") return Json(gtk_widget_get_scale_factor(widget));
    // The comparison with TRUE turns GTK's integer gboolean into a bool, so the JSON holds true or
    // false and not 1 or 0.
    if (name == "is_maximized") return Json(gtk_window_is_maximized(window_) == TRUE);
    if (name == "is_minimized") return Json((state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    if (name == "is_fullscreen") return Json((state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
    if (name == "is_decorated") return Json(gtk_window_get_decorated(window_) == TRUE);
    if (name == "is_visible") return Json(gtk_widget_get_visible(widget) == TRUE);
    if (name == "is_focused") return Json(gtk_window_is_active(window_) == TRUE);
    if (name == "is_resizable") return Json(gtk_window_get_resizable(window_) == TRUE);
    if (name == "is_closable") return Json(gtk_window_get_deletable(window_) == TRUE);
    // Fixed answers that do not depend on the window's state.
    if (name == "is_maximizable" || name == "is_minimizable") return Json(true);
    if (name == "label") return Json(label());
    return std::nullopt;
}

void MainWindow::set_title(const std::string& title) {
    if (window_) gtk_window_set_title(window_, title.c_str());
}

// No theme restores the preference saved in the constructor; "dark" selects the dark variant and
// any other string the light one.
void MainWindow::set_theme(const std::optional<std::string>& theme) {
    // GTK's dark variant of the theme for this application's window.
    const gboolean dark = theme ? *theme == "dark" : system_prefers_dark_;
    // Setting the property reloads and reapplies the whole GTK theme (tens of milliseconds on
    // the main thread, while the page waits for its answers and frames), even when the value
    // stays the same, as it does on every start in the usual theme.
    GtkSettings* settings = gtk_settings_get_default();
    gboolean current = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &current, nullptr);
    // The negations reduce both values to 0 or 1 before comparing. With current and dark both
    // TRUE, 0 != 0 is false and nothing is written; with current FALSE and dark TRUE, 1 != 0 is
    // true and the property is set.
    if (!current != !dark) g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
}

// Works like the close button: a delete-event goes out first, and a handler of it can keep the
// window open. Callers must not take the window as gone when this returns.
void MainWindow::close() {
    if (window_) gtk_window_close(window_);
}

Status MainWindow::print_page() {
    // While GTK is destroying the window the pointers can still be set, because the destroy
    // handler may not have run yet; the third test covers that span.
    if (!window_ || !view_ || gtk_widget_in_destruction(GTK_WIDGET(window_))) {
        return Error{ErrorKind::io, "the window is closing and cannot print"};
    }
    return printer_.start_print_dialog(view_, window_);
}

// Without a view, done runs before this returns, so a caller must have its own state ready before
// the call. Otherwise done and the navigation are moved on to the printer, which then has charge
// of reporting the outcome.
void MainWindow::export_pdf(const std::string& path, std::optional<pdf::Navigation> navigation,
                            std::function<void(Status)> done) {
    if (!view_) {
        done(Error{ErrorKind::io, "the window is closing and cannot export"});
        return;
    }
    printer_.export_pdf(view_, path, std::move(navigation), std::move(done));
}

}  // namespace ov::gtk
