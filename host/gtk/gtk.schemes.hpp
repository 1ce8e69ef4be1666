#pragma once
// Registers the application scheme (the embedded page) and the local-file scheme (the
// user's files) on a web context.
#include <webkit2/webkit2.h>

#include "host/assets/asset_table.hpp"

namespace ov::gtk {

// `assets` must outlive the context.
void register_schemes(WebKitWebContext* context, const AssetTable& assets);

}  // namespace ov::gtk
