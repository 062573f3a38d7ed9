/*
 * Hands out host random bytes from a refillable pool, turning them into 21-character URL-safe id
 * suffixes or single bits.
 */
#include "store/random_pool.hpp"

#include <array>

namespace penvas {

namespace {
constexpr std::string_view kUrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

void RandomPool::take(std::size_t count, std::uint8_t* out) {
  // A refill is sized for 128 requests of this length, and any unused bytes left in the old pool
  // are discarded.
  if (offset_ + count > pool_.size()) {
    pool_.assign(count * 128, 0);
    host_.random_bytes(pool_);
    offset_ = 0;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = pool_[offset_ + i];
  offset_ += count;
}

std::string RandomPool::id_suffix() {
  std::array<std::uint8_t, kIdLength> bytes{};
  take(kIdLength, bytes.data());
  std::string id(kIdLength, ' ');
  for (std::size_t i = 0; i < kIdLength; ++i) id[i] = kUrlAlphabet[bytes[i] & 63U];
  return id;
}

bool RandomPool::bit() {
  std::uint8_t byte = 0;
  take(1, &byte);
  return (byte & 1U) != 0;
}

}  // namespace penvas
