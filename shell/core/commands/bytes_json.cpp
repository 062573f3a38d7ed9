#include "commands/bytes_json.hpp"

namespace markleaf::commands {

nlohmann::json bytes_to_json(std::span<const std::uint8_t> bytes) {
  nlohmann::json::array_t array;
  array.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) array.emplace_back(static_cast<std::uint64_t>(byte));
  return nlohmann::json(std::move(array));
}

}  // namespace markleaf::commands
