/*
 * Converts the preferences record to and from JSON and checks it, driven by one table with a key,
 * a reader and a writer per stored field. Writing walks the table and emits only fields that hold
 * a value. Reading requires a string id, then looks each other key up in the table and rejects any
 * it lacks. Stored text wraps the record with a version that must match exactly, changes are
 * merged as JSON and read back through the same checks, and resolve fills each unset field with a
 * fixed or system-given default.
 */
#include "styles/user_preferences.hpp"

#include <cmath>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

namespace penvas {
namespace {

using nlohmann::json;

// Names the JSON kind for error messages; anything that is not null, boolean, number, string or
// array is reported as an object.
std::string kind_of(const json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  return "an object";
}

// Never returns, which lets read_input_mode end on this call without a return statement.
[[noreturn]] void fail(std::string_view path, const std::string& message) {
  throw UserPreferencesError("At " + std::string(path) + ": " + message);
}

// Each reader gets the field's value (never null: null means "not set") and
// the path for its error.
std::string read_string(const json& value, std::string_view path) {
  if (!value.is_string()) fail(path, "Expected string, got " + kind_of(value));
  return value.get<std::string>();
}

bool read_bool(const json& value, std::string_view path) {
  if (!value.is_boolean()) fail(path, "Expected boolean, got " + kind_of(value));
  return value.get<bool>();
}

// Integers are accepted and converted to double. NaN gets its own message before the finite check,
// which then catches only infinities.
double read_number(const json& value, std::string_view path) {
  if (!value.is_number()) fail(path, "Expected number, got " + kind_of(value));
  const double number = value.get<double>();
  if (std::isnan(number)) fail(path, "Expected a number, got NaN");
  if (!std::isfinite(number)) fail(path, "Expected a finite number, got " + value.dump());
  return number;
}

// A non-string and an unknown string both end as an empty optional, so they get the same message
// with the raw JSON shown.
ColorScheme read_color_scheme(const json& value, std::string_view path) {
  const auto scheme = value.is_string() ? parse_color_scheme(value.get<std::string>())
                                        : std::nullopt;
  if (!scheme) fail(path, R"(Expected "light" or "dark" or "system", got )" + value.dump());
  return *scheme;
}

// Comparing the JSON with a string literal matches only a string of that exact text, so a number
// or object falls through to the error.
InputMode read_input_mode(const json& value, std::string_view path) {
  if (value == "trackpad") return InputMode::trackpad;
  if (value == "mouse") return InputMode::mouse;
  fail(path, R"(Expected "trackpad" or "mouse", got )" + value.dump());
}

std::string_view to_string(InputMode mode) noexcept {
  return mode == InputMode::mouse ? "mouse" : "trackpad";
}

// One row per stored field: how to read it into the record and write it out.
struct Field {
  std::string_view key;
  std::function<void(UserPreferences&, const json&, std::string_view)> read;
  std::function<void(const UserPreferences&, json&)> write;
};

// Builds a row for a std::optional member: the reader's result is assigned into the member, and
// the writer adds the key only when the member holds a value, so unset fields are left out of the
// JSON.
template <typename T, typename Read>
Field optional_field(std::string_view key, std::optional<T> UserPreferences::*member,
                     Read read) {
  return {key,
          [member, read](UserPreferences& p, const json& value, std::string_view path) {
            p.*member = read(value, path);
          },
          [member, key](const UserPreferences& p, json& out) {
            if (p.*member) out[std::string(key)] = *(p.*member);
          }};
}

// Built once on first call. The id has no row because it is required and is handled separately by
// to_json and user_preferences_from_json.
const std::vector<Field>& fields() {
  static const std::vector<Field> table = [] {
    std::vector<Field> t;
    t.push_back(optional_field("name", &UserPreferences::name, read_string));
    t.push_back(optional_field("color", &UserPreferences::color, read_string));
    t.push_back(optional_field("locale", &UserPreferences::locale, read_string));
    t.push_back(optional_field("animationSpeed", &UserPreferences::animation_speed, read_number));
    t.push_back(optional_field("areKeyboardShortcutsEnabled",
                               &UserPreferences::are_keyboard_shortcuts_enabled, read_bool));
    t.push_back(
        optional_field("edgeScrollSpeed", &UserPreferences::edge_scroll_speed, read_number));
    // The colour scheme and input mode are stored as their string names, so their rows convert
    // with to_string instead of using optional_field.
    t.push_back({"colorScheme",
                 [](UserPreferences& p, const json& value, std::string_view path) {
                   p.color_scheme = read_color_scheme(value, path);
                 },
                 [](const UserPreferences& p, json& out) {
                   if (p.color_scheme) out["colorScheme"] = to_string(*p.color_scheme);
                 }});
    t.push_back(optional_field("isSnapMode", &UserPreferences::is_snap_mode, read_bool));
    t.push_back(optional_field("isWrapMode", &UserPreferences::is_wrap_mode, read_bool));
    t.push_back(
        optional_field("isDynamicSizeMode", &UserPreferences::is_dynamic_size_mode, read_bool));
    t.push_back(optional_field("isPasteAtCursorMode", &UserPreferences::is_paste_at_cursor_mode,
                               read_bool));
    t.push_back(
        optional_field("enhancedA11yMode", &UserPreferences::enhanced_a11y_mode, read_bool));
    t.push_back(optional_field("isZoomDirectionInverted",
                               &UserPreferences::is_zoom_direction_inverted, read_bool));
    t.push_back({"inputMode",
                 [](UserPreferences& p, const json& value, std::string_view path) {
                   p.input_mode = read_input_mode(value, path);
                 },
                 [](const UserPreferences& p, json& out) {
                   if (p.input_mode) out["inputMode"] = to_string(*p.input_mode);
                 }});
    return t;
  }();
  return table;
}

// Linear search; returns nullptr for any key without a row, including "id".
const Field* find_field(std::string_view key) {
  for (const auto& field : fields()) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

}  // namespace

json to_json(const UserPreferences& preferences) {
  json user = json::object();
  user["id"] = preferences.id;
  for (const auto& field : fields()) field.write(preferences, user);
  return user;
}

UserPreferences user_preferences_from_json(const json& user) {
  if (!user.is_object()) fail("user", "Expected object, got " + kind_of(user));
  UserPreferences preferences;
  const auto id = user.find("id");
  // A missing id and a null id both fail: the first here, the second in read_string, which reports
  // "got null".
  if (id == user.end()) fail("user.id", "Expected string, got undefined");
  preferences.id = read_string(*id, "user.id");
  for (const auto& [key, value] : user.items()) {
    if (key == "id") continue;
    const std::string path = "user." + key;
    const Field* field = find_field(key);
    // The key check comes before the null test, so an unknown key fails even when its value is
    // null; for a known key, null leaves the field unset.
    if (!field) fail(path, "Unexpected property");
    if (!value.is_null()) field->read(preferences, value, path);
  }
  return preferences;
}

std::string to_stored_text(const UserPreferences& preferences) {
  return json{{"version", user_preferences_version}, {"user", to_json(preferences)}}.dump();
}

UserPreferences from_stored_text(std::string_view text) {
  // With exceptions turned off, a syntax error yields a discarded value instead of throwing, and
  // that is turned into UserPreferencesError here.
  const json stored = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (stored.is_discarded()) throw UserPreferencesError("At (root): Unreadable JSON");
  if (!stored.is_object()) fail("(root)", "Expected object, got " + kind_of(stored));
  const auto version = stored.find("version");
  // Only the exact current version is read; a record under any other version fails here rather
  // than being converted.
  if (version == stored.end() || *version != user_preferences_version) {
    fail("version", "Expected " + std::to_string(user_preferences_version) + ", got " +
                        (version == stored.end() ? std::string("undefined") : version->dump()));
  }
  const auto user = stored.find("user");
  if (user == stored.end()) fail("user", "Expected object, got undefined");
  return user_preferences_from_json(*user);
}

UserPreferences with_changes(const UserPreferences& preferences, const json& partial) {
  if (!partial.is_object()) fail("user", "Expected object, got " + kind_of(partial));
  // Merging over the JSON form works on a copy, so when the final read throws, the given record is
  // untouched. Example: {"locale": null, "isSnapMode": true} erases locale, sets isSnapMode and
  // keeps every other stored field.
  json merged = to_json(preferences);
  for (const auto& [key, value] : partial.items()) {
    // Null resets a known field; anything else (an unknown key, a null id)
    // goes through so that validation below names it.
    if (value.is_null() && find_field(key)) {
      merged.erase(key);
    } else {
      merged[key] = value;
    }
  }
  return user_preferences_from_json(merged);
}

EffectivePreferences resolve(const UserPreferences& p, const SystemPreferences& system) {
  EffectivePreferences e;
  e.id = p.id;
  e.name = p.name.value_or("");
  // A record whose colour was cleared keeps a stable colour: one derived from its id.
  e.color = p.color.value_or(
      std::string(user_colors[std::hash<std::string>{}(p.id) % user_colors.size()]));
  e.locale = p.locale.value_or(system.locale);
  // Reduced motion turns animations off by default, but a stored speed still wins.
  e.animation_speed = p.animation_speed.value_or(system.prefers_reduced_motion ? 0.0 : 1.0);
  e.are_keyboard_shortcuts_enabled = p.are_keyboard_shortcuts_enabled.value_or(true);
  e.edge_scroll_speed = p.edge_scroll_speed.value_or(1.0);
  e.color_mode = resolve_color_mode(p.color_scheme, system.prefers_dark);
  e.is_snap_mode = p.is_snap_mode.value_or(false);
  e.is_wrap_mode = p.is_wrap_mode.value_or(false);
  e.is_dynamic_size_mode = p.is_dynamic_size_mode.value_or(false);
  e.is_paste_at_cursor_mode = p.is_paste_at_cursor_mode.value_or(false);
  e.enhanced_a11y_mode = p.enhanced_a11y_mode.value_or(false);
  e.is_zoom_direction_inverted = p.is_zoom_direction_inverted.value_or(false);
  // Left optional: no input mode is chosen when the user never set one.
  e.input_mode = p.input_mode;
  return e;
}

}  // namespace penvas
