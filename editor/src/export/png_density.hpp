#pragma once

// Marks a PNG with its pixel density, so image viewers and editors show a
// picture rendered at pixel ratio 2 at its intended size.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace penvas {

inline constexpr double png_density_base = 2835.5;  // pixels per metre at ratio 1 (72 dpi)

// Thrown for bytes that are not a well-formed PNG chunk stream with an IDAT.
class PngFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// floor(2835.5 x ratio): 2835 at ratio 1, 5671 at ratio 2. Throws
// std::invalid_argument for a ratio that is not a positive finite number or
// whose density would not fit in 32 bits.
[[nodiscard]] std::uint32_t pixels_per_metre(double pixel_ratio);

// The PNG's CRC-32 (ISO-HDLC polynomial) over `bytes`.
[[nodiscard]] std::uint32_t png_crc32(std::span<const std::uint8_t> bytes) noexcept;

// The 21-byte pHYs chunk (length, type, x and y density in metres, CRC).
[[nodiscard]] std::vector<std::uint8_t> density_chunk(double pixel_ratio);

// `png` with exactly one pHYs chunk, placed just before the first IDAT; any
// pHYs the encoder wrote is dropped. Every other chunk is kept byte for byte.
// Throws PngFormatError for a missing signature, a chunk running past the
// end, or no IDAT.
[[nodiscard]] std::vector<std::uint8_t> with_density_chunk(std::span<const std::uint8_t> png,
                                                           double pixel_ratio);

}  // namespace penvas
