#pragma once

// The options record of an export as the caller gave it. Absent fields keep
// their meaning ("the editor's flag", "default padding") until the export
// resolves them, because "absent" and "the default value" behave differently:
// a padding of 32 given by the caller is explicit and never trimmed, while the
// default 32 may be.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "camera/page_box.hpp"
#include "export/export_format.hpp"

namespace penvas {

inline constexpr double default_svg_padding = 32;
inline constexpr double default_raster_pixel_ratio = 2;

// Message: "At <path>: <problem>", e.g. "At exportOptions.scale: Expected a
// positive number, got -1".
class ExportOptionsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct ExportOptions {
  ExportFormat format = ExportFormat::png;
  double scale = 1;                       // output units per page unit, > 0
  std::optional<double> pixel_ratio;      // > 0; absent: assets at their originals
  std::optional<bool> background;         // absent: the editor's export-background flag
  std::optional<double> padding;          // >= 0, explicit when present
  std::optional<PageBox> bounds;          // page space
  std::optional<bool> dark_mode;          // absent: the editor's colour mode
  std::optional<std::string> preserve_aspect_ratio;
  std::optional<double> quality;          // 0..1, jpeg and webp only

  friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

// Reads the options object. Null and missing fields are absent; unknown keys
// are ignored. Throws ExportOptionsError for a wrong type, an unknown format,
// NaN or infinite numbers, a scale or pixel ratio that is not above 0, a
// negative padding or bounds size, or a quality outside 0..1.
[[nodiscard]] ExportOptions parse_export_options(const nlohmann::json& options);
// The same from JSON text; text that is not JSON is an ExportOptionsError too.
[[nodiscard]] ExportOptions parse_export_options(std::string_view json_text);

// What an image export (as opposed to SVG text) fills in: pixel ratio 2 for
// raster formats when none was given.
[[nodiscard]] ExportOptions with_image_defaults(ExportOptions options);

// Padding used for the export box: the caller's, else the default.
[[nodiscard]] constexpr double effective_padding(const ExportOptions& options) noexcept {
  return options.padding.value_or(default_svg_padding);
}

}  // namespace penvas
