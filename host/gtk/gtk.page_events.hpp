#pragma once
// Delivers host events into the page through the bridge's dispatch function.
#include <webkit2/webkit2.h>

#include <functional>

#include "host/core/facilities.hpp"

namespace ov::gtk {

class PageEvents final : public EventDelivery {
  public:
    // `view` answers the webview, or null while there is none (the event is then dropped).
    explicit PageEvents(std::function<WebKitWebView*()> view) : view_(std::move(view)) {}
    void deliver(const std::string& event, const std::string& payload_json) override;

  private:
    std::function<WebKitWebView*()> view_;
};

}  // namespace ov::gtk
