#pragma once

#include <string>

namespace markleaf::commands {

// The text an error number shows to the page: the system's description, then
// " (os error N)", so the page reads the same wording the system would print.
[[nodiscard]] std::string system_error_text(int error_number);

}  // namespace markleaf::commands
