#include "commands/bytes_json.hpp"

namespace markleaf::commands {

// Copies the span's bytes into a new JSON binary value; an empty span gives an empty one.
nlohmann::json bytes_to_json(std::span<const std::uint8_t> bytes) {
  return nlohmann::json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace markleaf::commands
