/*
 * Keeps command rows in a map keyed by name; a failed add leaves the table unchanged.
 */
#include "bridge/command_table.hpp"

#include <stdexcept>

namespace markleaf::bridge {

void CommandTable::add(Command command) {
  if (command.name.empty() || !command.body) throw std::invalid_argument("command table: incomplete command");
  // The name is copied because the command is moved into the map before the error text is built.
  const std::string name = command.name;
  if (!commands_.try_emplace(name, std::move(command)).second)
    throw std::invalid_argument("command table: duplicate command " + name);
}

const Command* CommandTable::find(std::string_view name) const {
  const auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

}  // namespace markleaf::bridge
