#pragma once

#include <cstdint>
#include <string_view>

namespace penvas {

// A small xorshift generator seeded by a string (a shape's id), so that a
// shape's jitter comes out the same on every render. Each call returns the
// next value in [-1, 1).
class SeededRandom {
 public:
  // `seed` is UTF-8; it is mixed in as UTF-16 code units so that the same id
  // gives the same sequence as in the page's own scripts.
  explicit SeededRandom(std::string_view seed);

  [[nodiscard]] double next();
  double operator()() { return next(); }

 private:
  std::int32_t step();
  void mix_in(std::uint16_t code_unit);

  std::uint32_t t_ = 0;
  std::uint32_t n_ = 0;
  std::uint32_t r_ = 0;
  std::uint32_t i_ = 0;
};

}  // namespace penvas
