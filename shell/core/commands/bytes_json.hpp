#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

namespace markleaf::commands {

// Bytes answered to the page: a JSON binary value, which the page receives as
// an array of integers 0-255, one per byte (see bridge/binary_values.hpp).
[[nodiscard]] nlohmann::json bytes_to_json(std::span<const std::uint8_t> bytes);

}  // namespace markleaf::commands
