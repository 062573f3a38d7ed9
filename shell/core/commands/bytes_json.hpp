#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

namespace markleaf::commands {

// Bytes cross the bridge as a JSON array of integers 0-255, one per byte.
[[nodiscard]] nlohmann::json bytes_to_json(std::span<const std::uint8_t> bytes);

}  // namespace markleaf::commands
