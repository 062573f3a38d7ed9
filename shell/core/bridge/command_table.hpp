#pragma once

#include "bridge/command.hpp"

#include <map>
#include <string>
#include <string_view>

namespace markleaf::bridge {

// The commands the page may call, by exact (case-sensitive) name.
class CommandTable {
 public:
  // Throws std::invalid_argument for an empty name, a missing body or a name
  // already in the table.
  void add(Command command);
  [[nodiscard]] const Command* find(std::string_view name) const;
  [[nodiscard]] std::size_t size() const noexcept { return commands_.size(); }

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace markleaf::bridge
