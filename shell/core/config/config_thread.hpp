#pragma once

#include "config/app_config.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace markleaf::config {

inline constexpr std::size_t kConfigThreadStack = std::size_t{8} * 1024 * 1024;

// Thrown when the start-up thread cannot be created.
struct ThreadCreationError : std::runtime_error {
  ThreadCreationError() : std::runtime_error("unable to create thread with 8MiB stack") {}
};

// Runs `assemble` on a new thread with an 8 MiB stack and waits for it. An
// exception from `assemble` comes back as its message; a thread that cannot be
// created throws ThreadCreationError.
[[nodiscard]] std::variant<AppConfig, std::string> assemble_on_config_thread(
    const std::function<AppConfig()>& assemble);

// The start-up form: on a thread failure prints its message and aborts; on an
// assembly failure prints one line to stderr and exits with status 101.
[[nodiscard]] AppConfig assemble_on_config_thread_or_exit(const std::function<AppConfig()>& assemble);

}  // namespace markleaf::config
