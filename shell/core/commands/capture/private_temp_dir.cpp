#include "commands/capture/private_temp_dir.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace markleaf::commands {

std::variant<PrivateTempDir, int> PrivateTempDir::create(const std::filesystem::path& parent) {
  std::string pattern = (parent / "markleaf-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return errno;
  return PrivateTempDir(std::filesystem::path(std::move(pattern)));
}

PrivateTempDir::~PrivateTempDir() {
  if (!path_) return;
  std::error_code ignored;  // a failed cleanup must not turn a capture into an error
  std::filesystem::remove_all(*path_, ignored);  // removes links, never follows them
}

}  // namespace markleaf::commands
