/*
 * Makes the running application available to WebKit automation. Building the host allows
 * automation on the context; when a session starts, it is given the application's name and
 * version, then handlers that supply the webview and quit the application. The handlers hold a
 * bare pointer to this object, so it must outlive their use.
 */
#include "host/gtk/gtk.automation.hpp"

#include <string>

#include "host/config/app_config.hpp"
#include "host/gtk/gtk.owned.hpp"

namespace ov::gtk {

AutomationHost::AutomationHost(WebKitWebContext* context, std::function<WebKitWebView*()> view,
                               std::function<void()> quit)
    : view_(std::move(view)), quit_(std::move(quit)) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(
        context, "automation-started",
        G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, AutomationHost* self) {
            const AppIdentity& identity = app_config.identity;
            const ApplicationInfoPtr info(webkit_application_info_new());
            webkit_application_info_set_name(info.get(),
                                              std::string(identity.product_name).c_str());
            webkit_application_info_set_version(
                info.get(), static_cast<guint64>(identity.semantic_version.major),
                static_cast<guint64>(identity.semantic_version.minor),
                static_cast<guint64>(identity.semantic_version.patch));
            // The driver matches the browser name and version a client asks for against this, so
            // it is set as soon as the session starts.
            webkit_automation_session_set_application_info(session, info.get());
            g_signal_connect(session, "create-web-view",
                             G_CALLBACK(+[](WebKitAutomationSession*, AutomationHost* host) {
                                 // Answers the window's existing webview rather than building one,
                                 // so the session drives the page already shown.
                                 return host->view_();
                             }),
                             self);
            g_signal_connect(
                session, "will-close",
                G_CALLBACK(+[](WebKitAutomationSession*, AutomationHost* host) { host->quit_(); }),
                self);
        }),
        this);
}

}  // namespace ov::gtk
