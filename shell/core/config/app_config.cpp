/*
 * Fills an AppConfig with its defaults, the page permissions and a shared asset table over the
 * embedded files, and fails at once when the main window's page is absent.
 */
#include "config/app_config.hpp"

#include <stdexcept>

namespace markleaf::config {

AppConfig assemble_app_config(std::span<const assets::AssetEntry> page_files) {
  AppConfig config;
  config.page_permissions = permissions::page_permission_set();
  config.assets = std::make_shared<const assets::AssetTable>(page_files);
  if (config.assets->find(config.main_window.page) == nullptr)
    throw std::runtime_error("the embedded page files lack " + config.main_window.page);
  return config;
}

}  // namespace markleaf::config
