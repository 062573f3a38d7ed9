#pragma once

// A deterministic Host for tests: seeded random bytes, a clock that only moves
// when told, text measured with a fixed advance per character, storage in a
// map, and warnings collected for inspection.

#include "penvas/host.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace penvas::testing {

class FakeHost : public Host {
 public:
  explicit FakeHost(std::uint64_t seed = 1) : state_(seed) {}

  void random_bytes(std::span<std::uint8_t> out) override {
    for (auto& byte : out) byte = static_cast<std::uint8_t>(next() >> 56U);
  }
  [[nodiscard]] double now_ms() override { return now_; }
  [[nodiscard]] MeasuredSize measure_text(const TextMeasureRequest& request) override {
    // Every character of the markup's text advances by half the font size;
    // tags are skipped so the markup's structure does not count.
    double chars = 0;
    bool in_tag = false;
    for (char c : request.html) {
      if (c == '<') in_tag = true;
      if (!in_tag && (static_cast<unsigned char>(c) & 0xC0U) != 0x80U) chars += 1;
      if (c == '>') in_tag = false;
    }
    return {chars * request.font_size * advance_ratio, request.font_size * request.line_height};
  }
  [[nodiscard]] std::optional<std::string> storage_get(std::string_view key) override {
    const auto it = storage.find(std::string(key));
    if (it == storage.end()) return std::nullopt;
    return it->second;
  }
  void storage_set(std::string_view key, std::string_view value) override {
    storage[std::string(key)] = std::string(value);
  }
  void log_warning(std::string_view message) override { warnings.emplace_back(message); }

  void advance_clock(double ms) { now_ += ms; }
  void set_clock(double ms) { now_ = ms; }

  double advance_ratio = 0.5;
  std::map<std::string, std::string> storage;
  std::vector<std::string> warnings;

 private:
  std::uint64_t next() {
    // splitmix64: fast, and every seed gives a full-quality sequence.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
  }
  std::uint64_t state_;
  double now_ = 0;
};

}  // namespace penvas::testing
