/*
 * Seeds a four-word xorshift state from a string and draws signed values from it. Each UTF-16 code
 * unit of the seed is XORed into the t_ word and followed by a step, then 64 further steps mix in
 * zeros. next scales each signed 32-bit output into [-1, 1).
 */
#include "geometry/seeded_random.hpp"

#include <cstddef>
#include <vector>

namespace penvas {
namespace {

// Rounds of mixing after the seed's last code unit, so that short seeds still
// spread over all four words.
constexpr std::size_t kExtraRounds = 64;

// Decodes UTF-8 into UTF-16 code units; a malformed byte stands for itself.
void utf16_units(std::string_view text, std::vector<std::uint16_t>& out) {
  // The lead byte picks a sequence length only if enough bytes remain; continuation bytes are
  // masked but not checked. Otherwise the byte becomes a code unit by itself. Example: bytes C3 A9
  // give 0xE9.
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[k])); };
  while (i < text.size()) {
    const std::uint32_t b0 = byte(i);
    std::uint32_t code = b0;
    std::size_t length = 1;
    if (b0 >= 0xF0 && i + 3 < text.size()) {
      code = ((b0 & 0x07U) << 18) | ((byte(i + 1) & 0x3FU) << 12) | ((byte(i + 2) & 0x3FU) << 6) | (byte(i + 3) & 0x3FU);
      length = 4;
    } else if (b0 >= 0xE0 && i + 2 < text.size()) {
      code = ((b0 & 0x0FU) << 12) | ((byte(i + 1) & 0x3FU) << 6) | (byte(i + 2) & 0x3FU);
      length = 3;
    } else if (b0 >= 0xC0 && i + 1 < text.size()) {
      code = ((b0 & 0x1FU) << 6) | (byte(i + 1) & 0x3FU);
      length = 2;
    }
    // Code points above 0xFFFF become a surrogate pair. Example: U+1F600 leaves 0xF600 after the
    // subtraction, which gives 0xD83D and 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800U + (code >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00U + (code & 0x3FFU)));
    } else {
      out.push_back(static_cast<std::uint16_t>(code));
    }
    i += length;
  }
}

}  // namespace

SeededRandom::SeededRandom(std::string_view seed) {
  std::vector<std::uint16_t> units;
  utf16_units(seed, units);
  // An empty seed still runs the 64 zero rounds.
  for (std::size_t k = 0; k < units.size() + kExtraRounds; ++k) {
    mix_in(k < units.size() ? units[k] : std::uint16_t{0});
  }
}

void SeededRandom::mix_in(std::uint16_t code_unit) {
  t_ ^= code_unit;
  static_cast<void>(step());
}

// Shifts the words along (t_ takes n_, n_ takes r_, r_ takes i_) and makes a new i_ from the old
// t_ and i_; the caller sees i_ as a signed value.
std::int32_t SeededRandom::step() {
  const std::uint32_t e = t_ ^ (t_ << 11U);
  t_ = n_;
  n_ = r_;
  r_ = i_;
  i_ = i_ ^ ((i_ >> 19U) ^ e ^ (e >> 8U));
  return static_cast<std::int32_t>(i_);
}

double SeededRandom::next() {
  constexpr double two_to_the_32 = 4294967296.0;
  // A signed value in [-2^31, 2^31), divided by 2^32 and doubled, lands in [-1, 1). Example: 2^30
  // gives 0.5.
  return static_cast<double>(step()) / two_to_the_32 * 2;
}

}  // namespace penvas
