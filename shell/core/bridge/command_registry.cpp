#include "bridge/command_registry.hpp"

#include "app/quit_command.hpp"
#include "dialog/open_dialog_command.hpp"

namespace markleaf::bridge {

// One line per command; the dispatcher does the rest.
CommandTable build_command_table(const ShellPorts& ports) {
  CommandTable table;
  table.add(app::quit_command(ports.app));
  table.add(dialog::open_dialog_command(ports.dialog));
  return table;
}

}  // namespace markleaf::bridge
