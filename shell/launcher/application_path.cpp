/*
 * Finds the application's executable from the launcher's own path, read through /proc/self/exe.
 */
#include "application_path.hpp"

#include <unistd.h>

namespace markleaf::launcher {

std::optional<std::filesystem::path> find_application() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const auto folder = self.parent_path();
  for (const auto& candidate :
       {folder / MARKLEAF_APP_NAME, folder / ".." / "libexec" / "markleaf" / MARKLEAF_APP_NAME}) {
    // The first executable candidate wins; lexical normalising removes the ".." from the libexec
    // path.
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal();
  }
  return std::nullopt;
}

}  // namespace markleaf::launcher
