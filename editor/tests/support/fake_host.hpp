#pragma once

// A deterministic Host for tests: seeded random bytes, a clock that only moves
// when told, text measured with a fixed advance per character, storage in a
// map, and warnings collected for inspection.

#include "penvas/host.hpp"

#include <algorithm>
#include <cmath>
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
    // A line per block element (p, li, h1-h6) and per line break inside one;
    // every character advances by `advance_ratio` of the font size (an entity
    // counts once); lines wrap at the wrap width. Tags are skipped.
    const double advance = request.font_size * advance_ratio;
    std::vector<double> lines;
    double current = 0;
    bool started = false;
    std::vector<std::size_t> open_blocks;
    const auto end_line = [&] {
      lines.push_back(current);
      current = 0;
      started = false;
    };
    const std::string& html = request.html;
    for (std::size_t i = 0; i < html.size(); ++i) {
      const char c = html[i];
      if (c == '<') {
        const auto close = std::min(html.find('>', i), html.size() - 1);
        const std::string tag = html.substr(i + 1, close - i - 1);
        i = close;
        const bool closing = tag.starts_with("/");
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" />", closing ? 1 : 0) - (closing ? 1 : 0));
        const bool block = name == "p" || name == "li" || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
        if (name == "br") {
          end_line();
        } else if (block && !closing) {
          if (started) end_line();
          open_blocks.push_back(lines.size());
        } else if (block && closing) {
          if (started) end_line();
          // An empty block still takes a line.
          if (!open_blocks.empty() && open_blocks.back() == lines.size()) lines.push_back(0);
          if (!open_blocks.empty()) open_blocks.pop_back();
        }
        continue;
      }
      if (c == '&') i = std::min(html.find(';', i), html.size() - 1);
      if ((static_cast<unsigned char>(c) & 0xC0U) == 0x80U) continue;
      current += advance;
      started = true;
    }
    if (started || lines.empty()) end_line();
    double width = 0;
    double line_count = 0;
    for (const double line : lines) {
      if (request.max_width && *request.max_width > 0 && line > *request.max_width) {
        line_count += std::ceil(line / *request.max_width);
        width = std::max(width, *request.max_width);
      } else {
        line_count += 1;
        width = std::max(width, line);
      }
    }
    return {width, line_count * request.font_size * request.line_height};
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
