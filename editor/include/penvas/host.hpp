#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace penvas {

// What the core needs from the place it runs in. The page implements it in
// TypeScript over the browser; tests use a deterministic fake. The core never
// touches the DOM itself.
struct TextMeasureRequest {
  std::string html;         // laid-out markup of the text (paragraphs as the drawing uses)
  std::string font_family;  // e.g. "penvas_draw"
  double font_size = 0;     // page units
  double line_height = 0;   // multiple of font_size
  std::optional<double> max_width;  // wrap width; nullopt = no wrapping
  std::string font_weight = "normal";
  std::string font_style = "normal";
  std::string padding;      // CSS padding around the text box, e.g. "0px"
};

struct MeasuredSize {
  double w = 0;
  double h = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Cryptographically strong random bytes filling `out` completely.
  virtual void random_bytes(std::span<std::uint8_t> out) = 0;
  // Milliseconds on a monotonic clock.
  [[nodiscard]] virtual double now_ms() = 0;
  [[nodiscard]] virtual MeasuredSize measure_text(const TextMeasureRequest& request) = 0;
  // Local storage; reads answer nullopt for a missing key or a storage failure,
  // writes ignore failures.
  [[nodiscard]] virtual std::optional<std::string> storage_get(std::string_view key) = 0;
  virtual void storage_set(std::string_view key, std::string_view value) = 0;
  // Soft problems (an update of a missing record, an unknown mark) go here.
  virtual void log_warning(std::string_view message) = 0;
};

}  // namespace penvas
