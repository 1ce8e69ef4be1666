#pragma once
// Lets WebKitWebDriver drive the viewer's one webview (started with --automation only).
#include <webkit2/webkit2.h>

#include <functional>

namespace ov::gtk {

class AutomationHost {
  public:
    // `view` answers the window's webview; `quit` ends the application when the driver
    // closes its session or goes away.
    AutomationHost(WebKitWebContext* context, std::function<WebKitWebView*()> view,
                   std::function<void()> quit);
    AutomationHost(const AutomationHost&) = delete;
    AutomationHost& operator=(const AutomationHost&) = delete;

  private:
    std::function<WebKitWebView*()> view_;
    std::function<void()> quit_;
};

}  // namespace ov::gtk
