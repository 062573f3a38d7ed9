/*
 * Decides which bridge commands the page may call: a command whose name starts with "plugin:"
 * needs an exact grant, and every other command passes. page_permission_set lists the granted
 * plugin commands.
 */
#include "permissions/permission_set.hpp"

namespace markleaf::permissions {

PermissionSet::PermissionSet(std::initializer_list<std::string_view> granted) {
  for (std::string_view command : granted) grant(command);
}

void PermissionSet::grant(std::string_view command) { granted_.emplace(command); }

bool PermissionSet::allows(std::string_view command) const {
  // Matching is exact and case-sensitive. "take_launch_request" passes without a grant,
  // "plugin:window|set_title" is refused as it is not listed, and "plugin:Window|title" is refused
  // even though "plugin:window|title" is granted.
  return !is_platform_service_command(command) || granted_.contains(command);
}

bool is_platform_service_command(std::string_view command) noexcept { return command.starts_with("plugin:"); }

PermissionSet page_permission_set() {
  // The page's grants: the dialog, clipboard image and opener commands, plus the listed app,
  // event, image, menu, path, resources, tray, webview and window commands. Any other "plugin:"
  // name is refused by allows.
  return {
      "plugin:dialog|open",
      "plugin:clipboard-manager|read_image",
      "plugin:opener|open_url",
      "plugin:opener|reveal_item_in_dir",
      // Core read-only defaults.
      "plugin:app|name",
      "plugin:app|version",
      "plugin:event|listen",
      "plugin:event|unlisten",
      "plugin:event|emit",
      "plugin:event|emit_to",
      "plugin:image|new",
      "plugin:image|from_bytes",
      "plugin:image|from_path",
      "plugin:image|rgba",
      "plugin:image|size",
      "plugin:menu|new",
      "plugin:menu|append",
      "plugin:menu|prepend",
      "plugin:menu|insert",
      "plugin:menu|remove",
      "plugin:menu|items",
      "plugin:menu|get",
      "plugin:menu|popup",
      "plugin:menu|text",
      "plugin:menu|set_text",
      "plugin:menu|is_enabled",
      "plugin:menu|set_enabled",
      "plugin:path|resolve_directory",
      "plugin:path|resolve",
      "plugin:path|normalize",
      "plugin:path|join",
      "plugin:path|dirname",
      "plugin:path|extname",
      "plugin:path|basename",
      "plugin:path|is_absolute",
      "plugin:resources|close",
      "plugin:tray|new",
      "plugin:tray|get_by_id",
      "plugin:tray|remove_by_id",
      "plugin:webview|get_all_webviews",
      "plugin:webview|webview_position",
      "plugin:webview|webview_size",
      "plugin:window|get_all_windows",
      "plugin:window|scale_factor",
      "plugin:window|inner_position",
      "plugin:window|outer_position",
      "plugin:window|inner_size",
      "plugin:window|outer_size",
      "plugin:window|is_fullscreen",
      "plugin:window|is_minimized",
      "plugin:window|is_maximized",
      "plugin:window|is_focused",
      "plugin:window|is_decorated",
      "plugin:window|is_resizable",
      "plugin:window|is_maximizable",
      "plugin:window|is_minimizable",
      "plugin:window|is_closable",
      "plugin:window|is_visible",
      "plugin:window|title",
      "plugin:window|current_monitor",
      "plugin:window|primary_monitor",
      "plugin:window|monitor_from_point",
      "plugin:window|available_monitors",
      "plugin:window|cursor_position",
      "plugin:window|theme",
  };
}

}  // namespace markleaf::permissions
