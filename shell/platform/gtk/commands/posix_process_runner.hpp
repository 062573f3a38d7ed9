#pragma once

// Implements ProcessRunner with posix_spawnp: no shell, PATH searched for a
// bare program name, the child's exit or signal reported as is.

#include "commands/capture/ports.hpp"

namespace markleaf::gtk {

class PosixProcessRunner final : public commands::ProcessRunner {
 public:
  // Safe to call from several threads at once.
  [[nodiscard]] commands::ProcessResult run(const commands::ProcessRequest& request) override;
};

}  // namespace markleaf::gtk
