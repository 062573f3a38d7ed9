// Serves the embedded page files to the web view through the app's own URI
// scheme, registered as secure and CORS-enabled (fetch() and WebAssembly work).
#pragma once

#include "asset_table.hpp"

#include <webkit2/webkit2.h>

#include <memory>

namespace markleaf::gtk {

// Registers the scheme on `context`; `assets` is kept alive by the handler.
void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const assets::AssetTable> assets);

}  // namespace markleaf::gtk
