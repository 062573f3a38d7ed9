#pragma once

// Standard base64 (RFC 4648, with padding): how large byte arrays travel
// between the page and the shell without a JSON number per byte.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace markleaf::bridge {

[[nodiscard]] std::string base64_encode(std::span<const std::uint8_t> bytes);

// Nothing for text that is not padded base64 of the standard alphabet.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace markleaf::bridge
