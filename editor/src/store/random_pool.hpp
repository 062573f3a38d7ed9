#pragma once

#include "penvas/host.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace penvas {

// Random bytes from the host, fetched in blocks and consumed in order, so a
// burst of ids (4000 shapes) costs a handful of host calls.
class RandomPool {
 public:
  explicit RandomPool(Host& host) : host_(host) {}

  // A generated id suffix: 21 URL-safe characters, each from the low six bits
  // of one byte.
  [[nodiscard]] std::string id_suffix();
  [[nodiscard]] bool bit();

 private:
  static constexpr std::size_t kIdLength = 21;
  void take(std::size_t count, std::uint8_t* out);

  Host& host_;
  std::vector<std::uint8_t> pool_;
  std::size_t offset_ = 0;
};

}  // namespace penvas
