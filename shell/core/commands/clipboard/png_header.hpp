#pragma once

#include <cstdint>
#include <span>

namespace markleaf::commands {

// True when `bytes` open like a PNG image: the signature, then an intact
// header chunk with a non-zero size and a valid pixel format. The image data
// after it is not looked at.
[[nodiscard]] bool starts_like_png(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace markleaf::commands
