// Creates the web view that shows the page: its own web context with website
// data (local storage) kept under the user's data folder, the asset scheme,
// and the bridge's user content.
#pragma once

#include "asset_table.hpp"
#include "bridge_transport.hpp"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <string>

namespace markleaf::gtk {

struct WebViewSetup {
  std::filesystem::path data_dir;
  std::filesystem::path cache_dir;
  std::shared_ptr<const assets::AssetTable> assets;
  BridgeTransport* bridge;
  bool automation = false;  // started by a WebDriver session
  std::string page_url;     // the one document the view may show
};

// The returned view is floating (owned by the container it is added to).
[[nodiscard]] WebKitWebView* create_web_view(const WebViewSetup& setup);

}  // namespace markleaf::gtk
