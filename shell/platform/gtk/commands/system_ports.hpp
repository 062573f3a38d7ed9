#pragma once

// The real clock, environment, temp dir and process id for the capture command.

#include "commands/capture/ports.hpp"

namespace markleaf::gtk {

class SystemClock final : public commands::Clock {
 public:
  [[nodiscard]] std::uint64_t now_unix_ms() override;
  void sleep_for(std::chrono::milliseconds duration) override;
};

// Variables from the process environment; the temp dir from TMPDIR, else /tmp.
[[nodiscard]] commands::ProcessContext system_process_context();

}  // namespace markleaf::gtk
