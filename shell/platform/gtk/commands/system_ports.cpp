/*
 * Supplies the capture command's real wall clock, sleep, environment lookups, temp directory and
 * process id, each read directly from the C++ library or POSIX calls.
 */
#include "system_ports.hpp"

#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace markleaf::gtk {

std::uint64_t SystemClock::now_unix_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  // A clock set before 1970 gives a negative count, which is clamped to 0 rather than wrapping to
  // a huge unsigned value.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

void SystemClock::sleep_for(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

commands::ProcessContext system_process_context() {
  return commands::ProcessContext{
      [](const std::string& name) -> std::optional<std::string> {
        // getenv is safe beside other readers; nothing in the shell calls setenv
        // once windows exist.
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
      },
      []() -> std::filesystem::path {
        const char* dir = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset, so it also falls back to /tmp.
        return dir && *dir ? dir : "/tmp";
      },
      [] { return static_cast<long>(::getpid()); }};
}

}  // namespace markleaf::gtk
