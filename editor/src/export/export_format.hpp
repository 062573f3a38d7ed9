#pragma once

// The four output formats and what the encoder is asked for per format.

#include <optional>
#include <string_view>

namespace penvas {

enum class ExportFormat { svg, png, jpeg, webp };

[[nodiscard]] std::string_view to_string(ExportFormat format) noexcept;
[[nodiscard]] std::optional<ExportFormat> parse_export_format(std::string_view name) noexcept;

[[nodiscard]] constexpr bool is_raster(ExportFormat format) noexcept {
  return format != ExportFormat::svg;
}

// "image/png", "image/jpeg", "image/webp" or "image/svg+xml".
[[nodiscard]] std::string_view media_type(ExportFormat format) noexcept;

// The quality handed to the raster encoder: the caller's when given, else 1
// (best), so a JPEG or WebP asked for without a quality is not left to the
// encoder's own lower default. PNG is lossless and ignores the value.
[[nodiscard]] double encoder_quality(std::optional<double> quality) noexcept;

}  // namespace penvas
