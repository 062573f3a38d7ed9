#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace markleaf::permissions {

// Which platform-service commands ("plugin:<service>|<command>") the page may
// call. The program's own commands are not subject to it.
class PermissionSet {
 public:
  PermissionSet() = default;
  PermissionSet(std::initializer_list<std::string_view> granted);

  void grant(std::string_view command);
  // False only for a platform-service command that is not granted.
  [[nodiscard]] bool allows(std::string_view command) const;
  [[nodiscard]] std::size_t size() const noexcept { return granted_.size(); }

 private:
  std::set<std::string, std::less<>> granted_;
};

[[nodiscard]] bool is_platform_service_command(std::string_view command) noexcept;

// The page's capability for the window "main": the dialog's open panel, the
// clipboard's image read, the opener's URL and reveal commands, and the core
// services' read-only queries. Nothing that changes a window.
[[nodiscard]] PermissionSet page_permission_set();

}  // namespace markleaf::permissions
