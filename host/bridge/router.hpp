#pragma once
// Receives every message the page's bridge sends, checks it and runs it: the commands
// through the command dispatcher, facility operations against the platform facilities.
// Wire format: PROTOCOL.md. Main thread only.
#include <string>
#include <string_view>

#include "host/bridge/bridge_call.hpp"
#include "host/commands/dispatcher.hpp"
#include "host/core/answer.hpp"
#include "host/core/facilities.hpp"
#include "host/core/store_backend.hpp"
#include "host/events/event_hub.hpp"
#include "host/permissions/grant.hpp"

namespace ov {

// Who sent a message: the label of its window and the origin of its document
// ("app://localhost" for the application's page; see host/url/origin.hpp).
struct Caller {
    std::string window_label;
    std::string origin;
};

// Everything a call may reach. The window of the commands is also the window of the
// "window.*" operations.
struct BridgeServices {
    CommandContext commands;
    DialogFacility& dialogs;
    LinkOpener& opener;
    EventHub& events;
    StoreBackend& store = unavailable_store();
};

class BridgeRouter {
  public:
    explicit BridgeRouter(BridgeServices services) : services_(std::move(services)) {}

    // Handles one call of the page, parsed once where it arrived (bridge_call.hpp). `reply`
    // is called exactly once, also for malformed messages and refused operations; for
    // dialogs and PDF export it is called later, when the facility is done.
    void handle(const BridgeCall& call, const Caller& caller, Reply reply);
    // The same for a message text {"op": name, "args": {...}}.
    void handle(std::string_view message, const Caller& caller, Reply reply);

  private:
    void route(const BridgeCall& call, const Caller& caller, const Reply& reply);
    void run_facility(const Operation& operation, const Json& args, const Caller& caller,
                      const Reply& reply);

    BridgeServices services_;
};

}  // namespace ov
