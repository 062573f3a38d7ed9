/*
 * Tests the user preferences store on the map-backed StorageHost. First use must create and store
 * a fresh record. Effective values must fill unset fields from the system settings, and updates
 * must be validated, written and announced. Unreadable stored data must be replaced. Each test
 * builds its own host, so storage, the write count and warnings start empty, and a second
 * UserPreferencesStore on the same host rereads what the first one wrote.
 */
#include "styles/user_preferences.hpp"
#include "styles/user_preferences_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "storage_host.hpp"

namespace penvas {
namespace {

using nlohmann::json;
// The key is kept as a std::string because the host's storage map is keyed by std::string.
const std::string key{user_preferences_storage_key};

// Parses what the store last wrote; map::at throws if nothing was written under the key.
json stored_json(testing::StorageHost& host) { return json::parse(host.storage.at(key)); }

bool is_user_color(std::string_view color) {
  return std::find(user_colors.begin(), user_colors.end(), color) != user_colors.end();
}

TEST(StyleUserPreferences, FirstUseStoresAFreshRecordWithIdAndColorOnly) {
  testing::StorageHost host;
  UserPreferencesStore store(host);
  const auto& prefs = store.get();
  // The id is 21 characters, each from the 64-character alphabet below.
  EXPECT_EQ(prefs.id.size(), 21U);
  EXPECT_TRUE(prefs.id.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
              std::string::npos);
  ASSERT_TRUE(prefs.color);
  EXPECT_TRUE(is_user_color(*prefs.color));

  const json stored = stored_json(host);
  // The stored record is version 13, and its "user" object holds only id and colour, with no
  // defaulted fields written out.
  EXPECT_EQ(stored.at("version"), 13);
  EXPECT_EQ(stored.at("user"), (json{{"id", prefs.id}, {"color", *prefs.color}}));
  EXPECT_TRUE(host.warnings.empty());

  // Loaded once: the id stays put for the rest of the run and the next one.
  EXPECT_EQ(store.get().id, prefs.id);
  // A second store on the same host reads the stored record instead of making a new one.
  UserPreferencesStore next_run(host);
  EXPECT_EQ(next_run.get(), store.get());
}

TEST(StyleUserPreferences, DefaultsFollowTheSystem) {
  testing::StorageHost host;
  // The third system field is passed as prefers_dark in the colour-scheme test below.
  UserPreferencesStore store(host, {"de", /*prefers_reduced_motion=*/true, false});
  auto effective = store.effective();
  EXPECT_EQ(effective.locale, "de");
  // Reduced motion gives an animation speed of 0 while the user has set none.
  EXPECT_EQ(effective.animation_speed, 0.0);
  EXPECT_EQ(effective.name, "");
  EXPECT_TRUE(effective.are_keyboard_shortcuts_enabled);
  EXPECT_EQ(effective.edge_scroll_speed, 1.0);
  EXPECT_FALSE(effective.is_snap_mode);
  EXPECT_EQ(effective.input_mode, std::nullopt);
  EXPECT_EQ(effective.color_mode, ColorMode::light);

  // With reduced motion off, the speed reverts to 1; a speed the user sets then wins over the
  // system, so 0.5 stays when reduced motion comes back on.
  store.set_system({"en", false, false});
  EXPECT_EQ(store.effective().animation_speed, 1.0);
  (void)store.update({{"animationSpeed", 0.5}});
  store.set_system({"en", true, false});
  EXPECT_EQ(store.effective().animation_speed, 0.5);
}

TEST(StyleUserPreferences, UpdatesRoundTripThroughStorage) {
  testing::StorageHost host;
  UserPreferencesStore store(host);
  int announced = 0;
  // The counter shows that one update carrying six fields is announced once.
  store.on_change([&announced](const UserPreferences&) { ++announced; });
  (void)store.update({{"name", "Ada"},
                      {"locale", "fr"},
                      {"colorScheme", "dark"},
                      {"isSnapMode", true},
                      {"edgeScrollSpeed", 2},
                      {"inputMode", "mouse"}});
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(store.is_dark_mode());

  UserPreferencesStore reread(host);
  EXPECT_EQ(reread.get(), store.get());
  EXPECT_EQ(reread.get().name, "Ada");
  EXPECT_EQ(reread.get().color_scheme, ColorScheme::dark);
  EXPECT_EQ(reread.get().input_mode, InputMode::mouse);
  EXPECT_EQ(stored_json(host).at("user").at("colorScheme"), "dark");

  // Null resets a field to its default.
  (void)store.update({{"name", nullptr}, {"colorScheme", nullptr}});
  EXPECT_EQ(store.get().name, std::nullopt);
  EXPECT_FALSE(store.is_dark_mode());
  EXPECT_FALSE(stored_json(host).at("user").contains("colorScheme"));
}

TEST(StyleUserPreferences, InvalidChangesAreRefusedAndNothingIsWritten) {
  testing::StorageHost host;
  UserPreferencesStore store(host);
  const auto before = store.get();
  const int writes = host.writes;
  // Each row is a single-field change and the exact error message, which starts with the field's
  // path under "user".
  const struct {
    json change;
    std::string_view message;
  } cases[] = {
      {{{"animationSpeed", "fast"}}, "At user.animationSpeed: Expected number, got a string"},
      {{{"isWrapMode", 1}}, "At user.isWrapMode: Expected boolean, got a number"},
      {{{"colorScheme", "sepia"}},
       R"(At user.colorScheme: Expected "light" or "dark" or "system", got "sepia")"},
      {{{"inputMode", "pen"}}, R"(At user.inputMode: Expected "trackpad" or "mouse", got "pen")"},
      {{{"favourite", 1}}, "At user.favourite: Unexpected property"},
      {{{"id", nullptr}}, "At user.id: Expected string, got null"},
  };
  for (const auto& c : cases) {
    // update throws UserPreferencesError on a refused change; reaching ADD_FAILURE means the
    // change was accepted.
    try {
      (void)store.update(c.change);
      ADD_FAILURE() << "accepted " << c.change.dump();
    } catch (const UserPreferencesError& error) {
      EXPECT_EQ(std::string_view(error.what()), c.message);
    }
  }
  // Refused changes leave the preferences and the write count as they were.
  EXPECT_EQ(store.get(), before);
  EXPECT_EQ(host.writes, writes);
}

TEST(StyleUserPreferences, UnreadableStoredDataIsReplacedByAFreshRecord) {
  // Each text is wrong in a different way: broken JSON, an older version, no version, no user, a
  // mistyped field, a number out of double range, no id, a user that is not an object, and a
  // top-level array.
  const std::string_view stored[] = {
      "{not json",
      R"({"version": 12, "user": {"id": "abc"}})",
      R"({"user": {"id": "abc"}})",
      R"({"version": 13})",
      R"({"version": 13, "user": {"id": "abc", "isSnapMode": "yes"}})",
      R"({"version": 13, "user": {"id": "abc", "edgeScrollSpeed": 1e999}})",
      R"({"version": 13, "user": {"name": "no id"}})",
      R"({"version": 13, "user": []})",
      R"([1, 2])",
  };
  for (const auto text : stored) {
    SCOPED_TRACE(text);
    testing::StorageHost host;
    host.storage[key] = std::string(text);
    UserPreferencesStore store(host);
    // Each is replaced by a fresh record with a new 21-character id, stored with only id and
    // colour, and exactly one warning is logged.
    EXPECT_NE(store.get().id, "abc");
    EXPECT_EQ(store.get().id.size(), 21U);
    EXPECT_EQ(stored_json(host).at("user").size(), 2U);
    EXPECT_EQ(host.warnings.size(), 1U);
  }
}

// Null fields in a stored record read as defaults without making it invalid, so nothing is logged
// and nothing is rewritten.
TEST(StyleUserPreferences, StoredRecordWithNullsReadsAsDefaults) {
  testing::StorageHost host;
  host.storage[key] =
      R"({"version": 13, "user": {"id": "abc", "name": null, "color": "#FF802B",)"
      R"( "animationSpeed": null, "isSnapMode": true, "inputMode": null}})";
  UserPreferencesStore store(host);
  EXPECT_EQ(store.get().id, "abc");
  EXPECT_EQ(store.get().name, std::nullopt);
  EXPECT_EQ(store.get().is_snap_mode, true);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_EQ(host.writes, 0);
}

TEST(StyleUserPreferences, ColorSchemeDecidesTheColorMode) {
  const struct {
    std::optional<ColorScheme> scheme;
    bool system_dark;
    ColorMode expected;
  } cases[] = {
      {std::nullopt, true, ColorMode::light},
      {ColorScheme::light, true, ColorMode::light},
      {ColorScheme::dark, false, ColorMode::dark},
      {ColorScheme::system, true, ColorMode::dark},
      {ColorScheme::system, false, ColorMode::light},
  };
  for (const auto& c : cases) {
    // An unset scheme gives light even on a dark system; only ColorScheme::system follows the
    // system flag.
    EXPECT_EQ(resolve_color_mode(c.scheme, c.system_dark), c.expected);
  }

  testing::StorageHost host;
  UserPreferencesStore store(host, {"en", false, /*prefers_dark=*/true});
  (void)store.set_color_scheme(ColorScheme::system);
  EXPECT_TRUE(store.is_dark_mode());
  // The system switching to light while the program runs.
  std::vector<ColorMode> seen;
  // The listener records the colour mode at each announcement, so a system change under the system
  // scheme must announce exactly once, with the new mode.
  store.on_change([&](const UserPreferences&) { seen.push_back(store.color_mode()); });
  store.set_system({"en", false, false});
  EXPECT_EQ(seen, std::vector<ColorMode>{ColorMode::light});
  // Toggling stores the opposite of what is shown.
  (void)store.toggle_dark_mode();
  EXPECT_EQ(store.get().color_scheme, ColorScheme::dark);
  (void)store.toggle_dark_mode();
  EXPECT_EQ(store.get().color_scheme, ColorScheme::light);
}

}  // namespace
}  // namespace penvas
