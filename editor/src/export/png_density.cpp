/*
 * Rewrites a PNG byte stream so that it carries exactly one pHYs density chunk. pixels_per_metre
 * turns a pixel ratio into a density, and density_chunk wraps that density in a chunk checksummed
 * by png_crc32. with_density_chunk then walks the input chunk by chunk, copying each one,
 * inserting the new chunk before the first IDAT and dropping any existing pHYs.
 */
#include "export/png_density.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace penvas {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t chunk_overhead = 12;  // length, type, CRC

// Built at compile time: entry n is the CRC register after shifting byte n through eight rounds,
// so png_crc32 handles a whole byte per table lookup.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto crc_table = make_crc_table();

// Chunk lengths, densities and CRCs are stored most significant byte first, so this helper and
// append_u32 both work big-endian.
std::uint32_t read_u32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFU));
  }
}

// Compares the four type bytes that follow the four-byte length; the caller must already have
// checked that the chunk header lies inside the buffer.
bool has_type(const std::uint8_t* chunk, std::string_view type) {
  return std::equal(type.begin(), type.end(), chunk + 4,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::uint32_t pixels_per_metre(double pixel_ratio) {
  // A NaN or infinite ratio passes through floor unchanged and is rejected by the check below. For
  // ratio 1.5, floor(4253.25) gives 4253.
  const double density = std::floor(png_density_base * pixel_ratio);
  if (!std::isfinite(pixel_ratio) || pixel_ratio <= 0 ||
      density > static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    throw std::invalid_argument("pixels_per_metre: pixel ratio out of range");
  }
  return static_cast<std::uint32_t>(density);
}

std::uint32_t png_crc32(std::span<const std::uint8_t> bytes) noexcept {
  std::uint32_t c = 0xFFFFFFFFU;
  for (const std::uint8_t byte : bytes) c = crc_table[(c ^ byte) & 0xFFU] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::vector<std::uint8_t> density_chunk(double pixel_ratio) {
  const std::uint32_t density = pixels_per_metre(pixel_ratio);
  std::vector<std::uint8_t> chunk;
  chunk.reserve(21);
  append_u32(chunk, 9);
  for (const char c : std::string_view("pHYs")) chunk.push_back(static_cast<std::uint8_t>(c));
  append_u32(chunk, density);
  append_u32(chunk, density);
  chunk.push_back(1);  // unit: metre
  // The CRC covers only the type and data, hence the subspan that skips the four length bytes. The
  // length of 9 is the two densities plus the unit byte.
  append_u32(chunk, png_crc32(std::span(chunk).subspan(4)));
  return chunk;
}

std::vector<std::uint8_t> with_density_chunk(std::span<const std::uint8_t> png,
                                             double pixel_ratio) {
  if (png.size() < png_signature.size() ||
      !std::equal(png_signature.begin(), png_signature.end(), png.begin())) {
    throw PngFormatError("with_density_chunk: not a PNG (bad signature)");
  }
  const std::vector<std::uint8_t> density = density_chunk(pixel_ratio);

  std::vector<std::uint8_t> out(png_signature.begin(), png_signature.end());
  out.reserve(png.size() + density.size());
  bool placed = false;
  std::size_t at = png_signature.size();
  while (at < png.size()) {
    if (png.size() - at < chunk_overhead) {
      throw PngFormatError("with_density_chunk: truncated chunk header");
    }
    const std::uint8_t* chunk = png.data() + at;
    const std::size_t data_length = read_u32(chunk);
    // The test subtracts from the remaining size, so a huge declared length cannot overflow a sum.
    // For example, a chunk with 13 data bytes needs 25 bytes left.
    if (data_length > png.size() - at - chunk_overhead) {
      throw PngFormatError("with_density_chunk: chunk runs past the end of the file");
    }
    const std::size_t chunk_size = data_length + chunk_overhead;
    if (!placed && has_type(chunk, "IDAT")) {
      out.insert(out.end(), density.begin(), density.end());
      placed = true;
    }
    // An existing pHYs is skipped wherever it sits, even after IDAT, so the only pHYs in the
    // output is the inserted one.
    if (!has_type(chunk, "pHYs")) out.insert(out.end(), chunk, chunk + chunk_size);
    at += chunk_size;
  }
  if (!placed) throw PngFormatError("with_density_chunk: no IDAT chunk");
  return out;
}

}  // namespace penvas
