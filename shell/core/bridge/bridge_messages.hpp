#pragma once

#include <string>
#include <string_view>

namespace markleaf::bridge {

// The dispatcher's own error strings, as the page receives them.
[[nodiscard]] std::string command_not_found(std::string_view name);
[[nodiscard]] std::string missing_required_key(std::string_view command, std::string_view key);
[[nodiscard]] std::string invalid_args(std::string_view key, std::string_view command, std::string_view description);
[[nodiscard]] std::string not_allowed_by_acl(std::string_view name);

}  // namespace markleaf::bridge
