/*
 * Maps stored colour-scheme names to enum values and back, and resolves a scheme plus the system
 * preference into the light or dark mode shown.
 */
#include "styles/color_mode.hpp"

namespace penvas {

std::string_view to_string(ColorScheme scheme) noexcept {
  switch (scheme) {
    case ColorScheme::light: return "light";
    case ColorScheme::dark: return "dark";
    case ColorScheme::system: return "system";
  }
  return "light";
}

std::optional<ColorScheme> parse_color_scheme(std::string_view name) noexcept {
  if (name == "light") return ColorScheme::light;
  if (name == "dark") return ColorScheme::dark;
  if (name == "system") return ColorScheme::system;
  return std::nullopt;
}

ColorMode resolve_color_mode(std::optional<ColorScheme> user_scheme,
                             bool system_prefers_dark) noexcept {
  // No stored scheme means default_color_scheme; only system consults system_prefers_dark.
  switch (user_scheme.value_or(default_color_scheme)) {
    case ColorScheme::light: return ColorMode::light;
    case ColorScheme::dark: return ColorMode::dark;
    case ColorScheme::system: return system_prefers_dark ? ColorMode::dark : ColorMode::light;
  }
  return ColorMode::light;
}

ColorScheme toggled_color_scheme(ColorMode current) noexcept {
  // Always stores an explicit light or dark, never system, so toggling stops following the system.
  return current == ColorMode::dark ? ColorScheme::light : ColorScheme::dark;
}

}  // namespace penvas
