#pragma once

// Light or dark: the user's stored colour scheme decides; "system" follows the
// operating system; no choice at all means the editor's default, light.

#include <optional>
#include <string_view>

#include "styles/theme.hpp"

namespace penvas {

enum class ColorScheme { light, dark, system };

inline constexpr ColorScheme default_color_scheme = ColorScheme::light;

[[nodiscard]] std::string_view to_string(ColorScheme scheme) noexcept;
[[nodiscard]] std::optional<ColorScheme> parse_color_scheme(std::string_view name) noexcept;

[[nodiscard]] ColorMode resolve_color_mode(std::optional<ColorScheme> user_scheme,
                                           bool system_prefers_dark) noexcept;

// What toggling dark mode stores: the opposite of what is shown now.
[[nodiscard]] ColorScheme toggled_color_scheme(ColorMode current) noexcept;

}  // namespace penvas
