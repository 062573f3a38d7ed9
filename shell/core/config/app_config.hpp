#pragma once

#include "asset_table.hpp"
#include "permissions/permission_set.hpp"

#include <memory>
#include <span>
#include <string>

namespace markleaf::config {

struct AppIdentity {
  std::string product_name = "Markleaf";
  std::string package_name = "markleaf";
  std::string version = MARKLEAF_VERSION;
  std::string app_id = "net.markleaf.app";
};

// Sizes are logical pixels of the window's content.
struct MainWindowConfig {
  std::string label = "main";
  std::string title = "Markleaf";
  std::string page = "/index.html";
  int width = 1200;
  int height = 800;
  int min_width = 800;
  int min_height = 600;
  bool visible_on_creation = false;
};

// Everything the shell needs before the event loop starts.
struct AppConfig {
  AppIdentity identity;
  MainWindowConfig main_window;
  permissions::PermissionSet page_permissions;
  std::shared_ptr<const assets::AssetTable> assets;
};

// Builds the configuration over the embedded page files; throws
// std::runtime_error when they cannot serve the main window's page.
[[nodiscard]] AppConfig assemble_app_config(std::span<const assets::AssetEntry> page_files);

}  // namespace markleaf::config
