#include "commands/system_error.hpp"

#include <cstring>

namespace markleaf::commands {

std::string system_error_text(int error_number) {
  // strerror_r (GNU form) is thread safe; capture runs on a worker thread.
  char buffer[256] = {};
  const char* description = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace markleaf::commands
