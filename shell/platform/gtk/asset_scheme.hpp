// Serves the embedded page files to the web view through the app's own URI
// scheme, registered as secure and CORS-enabled (fetch() and WebAssembly work),
// and under a reserved path the bridge's large byte payloads (handoff_scheme).
#pragma once

#include "asset_table.hpp"
#include "bridge_transport.hpp"

#include <webkit2/webkit2.h>

#include <memory>

namespace markleaf::gtk {

// Registers the scheme on `context`; `assets` and the handoff are kept alive
// by the handler.
void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const assets::AssetTable> assets,
                           HandoffRoute handoff);

}  // namespace markleaf::gtk
