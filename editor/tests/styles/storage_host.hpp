#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "penvas/host.hpp"

namespace penvas::testing {

// Just enough host for style tests: a map for local storage, a counting byte
// sequence for randomness, and a list of warnings.
class StorageHost final : public Host {
 public:
  void random_bytes(std::span<std::uint8_t> out) override {
    for (auto& byte : out) byte = next_byte++;
  }
  [[nodiscard]] double now_ms() override { return 0; }
  [[nodiscard]] MeasuredSize measure_text(const TextMeasureRequest&) override { return {}; }
  [[nodiscard]] std::optional<std::string> storage_get(std::string_view key) override {
    const auto it = storage.find(std::string(key));
    if (it == storage.end()) return std::nullopt;
    return it->second;
  }
  void storage_set(std::string_view key, std::string_view value) override {
    storage[std::string(key)] = std::string(value);
    ++writes;
  }
  void log_warning(std::string_view message) override { warnings.emplace_back(message); }

  std::uint8_t next_byte = 0;
  std::map<std::string, std::string> storage;
  int writes = 0;
  std::vector<std::string> warnings;
};

}  // namespace penvas::testing
