#pragma once

#include "bridge/command_table.hpp"
#include "bridge/shell_ports.hpp"

namespace markleaf::bridge {

// Every command the page may call, built against the given ports.
[[nodiscard]] CommandTable build_command_table(const ShellPorts& ports);

}  // namespace markleaf::bridge
