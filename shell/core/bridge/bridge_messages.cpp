/*
 * Builds the dispatcher's error strings by joining the given names into fixed phrases. Each name
 * is copied in unchanged, with no quoting or escaping, except that invalid_args wraps its key and
 * command in backticks.
 */
#include "bridge/bridge_messages.hpp"

namespace markleaf::bridge {

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::string missing_required_key(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

// The key comes first here and the command second, unlike missing_required_key.
std::string invalid_args(std::string_view key, std::string_view command, std::string_view description) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " +
         std::string(description);
}

std::string not_allowed_by_acl(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

}  // namespace markleaf::bridge
