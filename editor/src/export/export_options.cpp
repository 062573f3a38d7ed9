/*
 * Turns the export options JSON into ExportOptions, stopping at the first bad field with an
 * ExportOptionsError whose message names that field's dotted path. A field is read only when
 * present and not null. The read helpers check type first, then finiteness, then range. The text
 * overload parses and then reuses the object overload; with_image_defaults is a separate step
 * applied afterwards for image exports.
 */
#include "export/export_options.hpp"

#include "store/validation.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace penvas {
namespace {

using nlohmann::json;

// Every validation error passes through here, prefixed with its path, such as "At
// exportOptions.padding: ...".
[[noreturn]] void fail(const std::string& path, const std::string& message) {
  throw ExportOptionsError("At " + path + ": " + message);
}

// As the caller wrote it ("-2", not "-2.0"), with the non-finite values that
// JSON cannot spell named as JavaScript names them.
std::string describe(const json& value) {
  const double number = value.get<double>();
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  // Finite values are dumped as stored, so an integer -2 prints as "-2" rather than "-2.0".
  return value.dump();
}

double read_finite(const json& value, const std::string& path) {
  if (!value.is_number()) fail(path, "Expected number, got " + kind_of(&value));
  const double number = value.get<double>();
  // Type is checked before finiteness, so a string is reported as a wrong type while NaN is
  // reported as not finite.
  if (!std::isfinite(number)) fail(path, "Expected a finite number, got " + describe(value));
  return number;
}

double read_positive(const json& value, const std::string& path) {
  const double number = read_finite(value, path);
  // Zero is rejected here, since scale and pixel ratio must be above 0.
  if (number <= 0) fail(path, "Expected a positive number, got " + describe(value));
  return number;
}

double read_non_negative(const json& value, const std::string& path) {
  const double number = read_finite(value, path);
  // Zero is accepted, so a padding of 0 and zero-size bounds are valid.
  if (number < 0) fail(path, "Expected a number >= 0, got " + describe(value));
  return number;
}

bool read_bool(const json& value, const std::string& path) {
  if (!value.is_boolean()) fail(path, "Expected boolean, got " + kind_of(&value));
  return value.get<bool>();
}

PageBox read_box(const json& value, const std::string& path) {
  if (!value.is_object()) fail(path, "Expected object, got " + kind_of(&value));
  auto member = [&](const char* key) -> const json& {
    const auto it = value.find(key);
    // A missing member is reported at its own path, such as "At exportOptions.bounds.w: Expected
    // number, got undefined".
    if (it == value.end()) fail(path + "." + key, "Expected number, got undefined");
    return *it;
  };
  // x and y may be negative; only w and h must be at least 0. A braced list evaluates left to
  // right, so errors come in the order x, y, w, h.
  return {read_finite(member("x"), path + ".x"), read_finite(member("y"), path + ".y"),
          read_non_negative(member("w"), path + ".w"),
          read_non_negative(member("h"), path + ".h")};
}

}  // namespace

ExportOptions parse_export_options(const json& options) {
  const std::string root = "exportOptions";
  // Null options mean all defaults, the same as an empty object.
  if (options.is_null()) return {};
  if (!options.is_object()) fail(root, "Expected object, got " + kind_of(&options));

  ExportOptions result;
  // A field is read only when present and not null.
  auto field = [&](const char* key) -> const json* {
    const auto it = options.find(key);
    return it == options.end() || it->is_null() ? nullptr : &*it;
  };
  auto path = [&](const char* key) { return root + "." + key; };

  if (const json* v = field("format")) {
    // A non-string format such as 3 gets the same message as an unknown name, with the value shown
    // as JSON.
    const auto format = v->is_string() ? parse_export_format(v->get<std::string>()) : std::nullopt;
    if (!format) {
      fail(path("format"), R"(Expected "svg" or "png" or "jpeg" or "webp", got )" + v->dump());
    }
    result.format = *format;
  }
  // Fields are checked in this fixed order, so when several are bad the error names the first in
  // this sequence.
  if (const json* v = field("scale")) result.scale = read_positive(*v, path("scale"));
  if (const json* v = field("pixelRatio")) result.pixel_ratio = read_positive(*v, path("pixelRatio"));
  if (const json* v = field("background")) result.background = read_bool(*v, path("background"));
  if (const json* v = field("padding")) result.padding = read_non_negative(*v, path("padding"));
  if (const json* v = field("bounds")) result.bounds = read_box(*v, path("bounds"));
  if (const json* v = field("darkMode")) result.dark_mode = read_bool(*v, path("darkMode"));
  if (const json* v = field("preserveAspectRatio")) {
    if (!v->is_string()) {
      fail(path("preserveAspectRatio"), "Expected string, got " + kind_of(v));
    }
    result.preserve_aspect_ratio = v->get<std::string>();
  }
  if (const json* v = field("quality")) {
    const double quality = read_finite(*v, path("quality"));
    // Both ends are inclusive: 0 and 1 pass, while 1.5 fails.
    if (quality < 0 || quality > 1) {
      fail(path("quality"), "Expected a number from 0 to 1, got " + describe(*v));
    }
    result.quality = quality;
  }
  return result;
}

ExportOptions parse_export_options(std::string_view json_text) {
  // Parsing without exceptions lets a syntax error surface as an ExportOptionsError rather than
  // the library's own parse error.
  json parsed = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) fail("exportOptions", "Expected JSON text");
  return parse_export_options(parsed);
}

ExportOptions with_image_defaults(ExportOptions options) {
  // A pixel ratio the caller gave is kept, and SVG gets none added.
  if (!options.pixel_ratio && is_raster(options.format)) {
    options.pixel_ratio = default_raster_pixel_ratio;
  }
  return options;
}

}  // namespace penvas
