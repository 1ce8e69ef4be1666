#pragma once
// The check the bridge makes before it runs an operation for the page.
#include <string_view>

#include "host/core/json.hpp"
#include "host/core/result.hpp"
#include "host/permissions/grant.hpp"

namespace ov {

// Decides whether `operation` ("window.set_title", or a command name) may run for content of
// `origin` shown in the window `window_label`. Facility operations need the grant, the
// window "main" and the application's own origin; "opener.open_url" also needs an external
// address (args.url). The commands need no grant, but they too serve only the
// application's own page, because they read any file the user can read.
// Not allowed: an error of kind `unsupported` for a name nobody knows, `refused` otherwise;
// its text is what the page receives.
Status check_permission(std::string_view operation, std::string_view window_label,
                        std::string_view origin, const Json& args);

// The same check for an operation the caller has classified already.
Status check_permission(std::string_view operation, const Operation& classified,
                        std::string_view window_label, std::string_view origin, const Json& args);

}  // namespace ov
