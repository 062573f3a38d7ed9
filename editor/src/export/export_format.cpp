/*
 * Maps each export format to its name and media type, and gives the encoder quality to use when
 * the caller has none. parse_export_format tries each format's to_string in turn, so names
 * round-trip exactly.
 */
#include "export/export_format.hpp"

namespace penvas {

std::string_view to_string(ExportFormat format) noexcept {
  switch (format) {
    case ExportFormat::svg: return "svg";
    case ExportFormat::png: return "png";
    case ExportFormat::jpeg: return "jpeg";
    case ExportFormat::webp: return "webp";
  }
  // Reached only for a value outside the enum, such as one cast from an integer; it falls back to
  // png.
  return "png";
}

std::optional<ExportFormat> parse_export_format(std::string_view name) noexcept {
  // The match is exact and case-sensitive, so "PNG" or "jpg" give nullopt.
  for (const auto format : {ExportFormat::svg, ExportFormat::png, ExportFormat::jpeg,
                            ExportFormat::webp}) {
    if (to_string(format) == name) return format;
  }
  return std::nullopt;
}

std::string_view media_type(ExportFormat format) noexcept {
  switch (format) {
    case ExportFormat::svg: return "image/svg+xml";
    case ExportFormat::png: return "image/png";
    case ExportFormat::jpeg: return "image/jpeg";
    case ExportFormat::webp: return "image/webp";
  }
  return "image/png";
}

double encoder_quality(std::optional<double> quality) noexcept { return quality.value_or(1.0); }

}  // namespace penvas
