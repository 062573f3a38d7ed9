/*
 * Checks that bytes open like a PNG: the signature, then an IHDR chunk of the right length whose
 * fields are in range and whose CRC matches. Only that first chunk is read; nothing past byte 33
 * is looked at, so a damaged image body still passes.
 */
#include "commands/clipboard/png_header.hpp"

#include <algorithm>
#include <array>

namespace markleaf::commands {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kHeaderLength = 13;
// Signature, chunk length and type, header data, checksum.
constexpr std::size_t kHeaderEnd = kSignature.size() + 8 + kHeaderLength + 4;

std::uint32_t big_endian(std::span<const std::uint8_t> bytes) noexcept {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) noexcept {
  std::uint32_t crc = 0xffffffffU;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    // 0U - (crc & 1U) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
  }
  return crc ^ 0xffffffffU;
}

// The bit depths allowed for each colour type; any other colour type is invalid.
bool valid_depth(std::uint8_t colour_type, std::uint8_t depth) noexcept {
  switch (colour_type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;                 // palette
    case 2:                                                                              // RGB
    case 4:                                                                              // grey and alpha
    case 6: return depth == 8 || depth == 16;                                            // RGBA
    default: return false;
  }
}

}  // namespace

bool starts_like_png(std::span<const std::uint8_t> bytes) noexcept {
  // Input shorter than 33 bytes (8 signature, 8 length and type, 13 data, 4 CRC) cannot hold a
  // full header and is rejected before any field is read.
  if (bytes.size() < kHeaderEnd || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return false;
  const auto chunk = bytes.subspan(kSignature.size());
  constexpr std::array<std::uint8_t, 4> kHeaderType{'I', 'H', 'D', 'R'};
  // The first chunk must be IHDR with a length of exactly 13.
  if (big_endian(chunk) != kHeaderLength || !std::equal(kHeaderType.begin(), kHeaderType.end(), chunk.begin() + 4))
    return false;
  const auto data = chunk.subspan(8, kHeaderLength);
  const std::uint32_t width = big_endian(data);
  const std::uint32_t height = big_endian(data.subspan(4));
  constexpr std::uint32_t kMaxSide = 0x7fffffffU;
  // A side of zero or above 2^31 − 1 is out of range.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  // Header data bytes 8 to 12 are bit depth, colour type, compression, filter and interlace. Depth
  // and colour type must pair up, compression and filter must be 0, and interlace must be 0 or 1.
  if (!valid_depth(data[9], data[8]) || data[10] != 0 || data[11] != 0 || data[12] > 1) return false;
  // The CRC covers the chunk type and data (17 bytes from offset 4) and is stored in the 4 bytes
  // right after the data.
  return crc32(chunk.subspan(4, 4 + kHeaderLength)) == big_endian(chunk.subspan(8 + kHeaderLength));
}

}  // namespace markleaf::commands
