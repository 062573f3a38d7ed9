#pragma once

// The user's preferences record, stored as JSON {"version": 13, "user": {...}}
// under PENVAS_USER_DATA_v3. A null or missing field means its default; the
// defaults that depend on the system (language, reduced motion) are applied
// when the record is resolved, not stored.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "styles/color_mode.hpp"

namespace penvas {

inline constexpr std::string_view user_preferences_storage_key = "PENVAS_USER_DATA_v3";
inline constexpr int user_preferences_version = 13;

// A fresh record picks one of these at random.
inline constexpr std::array<std::string_view, 12> user_colors{
    "#FF802B", "#EC5E41", "#F2555A", "#F04F88", "#E34BA9", "#BD54C6",
    "#9D5BD2", "#7B66DC", "#02B1CC", "#11B3A3", "#39B178", "#55B467"};

enum class InputMode { trackpad, mouse };

struct UserPreferences {
  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> color;
  std::optional<std::string> locale;
  std::optional<double> animation_speed;
  std::optional<bool> are_keyboard_shortcuts_enabled;
  std::optional<double> edge_scroll_speed;
  std::optional<ColorScheme> color_scheme;
  std::optional<bool> is_snap_mode;
  std::optional<bool> is_wrap_mode;
  std::optional<bool> is_dynamic_size_mode;
  std::optional<bool> is_paste_at_cursor_mode;
  std::optional<bool> enhanced_a11y_mode;
  std::optional<bool> is_zoom_direction_inverted;
  std::optional<InputMode> input_mode;

  friend bool operator==(const UserPreferences&, const UserPreferences&) = default;
};

// Thrown for a record or a change that breaks the rules; the message reads
// "At <path>: <message>".
class UserPreferencesError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The `user` object. Fields without a value are left out.
[[nodiscard]] nlohmann::json to_json(const UserPreferences& preferences);
// Throws UserPreferencesError naming the first field that breaks the rules
// (wrong type, non-finite number, unknown field, missing id).
[[nodiscard]] UserPreferences user_preferences_from_json(const nlohmann::json& user);

// The whole stored text and its reading; reading throws UserPreferencesError
// for unreadable JSON, another version or a bad record.
[[nodiscard]] std::string to_stored_text(const UserPreferences& preferences);
[[nodiscard]] UserPreferences from_stored_text(std::string_view text);

// The fields of `partial` replace the stored ones; null resets a field to its
// default. Throws UserPreferencesError (and changes nothing) when the result
// breaks the rules.
[[nodiscard]] UserPreferences with_changes(const UserPreferences& preferences,
                                           const nlohmann::json& partial);

// What the system says, for the defaults that follow it.
struct SystemPreferences {
  std::string locale = "en";
  bool prefers_reduced_motion = false;
  bool prefers_dark = false;
};

// Every preference with its default applied.
struct EffectivePreferences {
  std::string id;
  std::string name;
  std::string color;
  std::string locale;
  double animation_speed = 1;
  bool are_keyboard_shortcuts_enabled = true;
  double edge_scroll_speed = 1;
  ColorMode color_mode = ColorMode::light;
  bool is_snap_mode = false;
  bool is_wrap_mode = false;
  bool is_dynamic_size_mode = false;
  bool is_paste_at_cursor_mode = false;
  bool enhanced_a11y_mode = false;
  bool is_zoom_direction_inverted = false;
  std::optional<InputMode> input_mode;
};

[[nodiscard]] EffectivePreferences resolve(const UserPreferences& preferences,
                                           const SystemPreferences& system);

}  // namespace penvas
