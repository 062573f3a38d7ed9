/*
 * Keeps the user's preferences record in memory and in the host's storage, loading it lazily on
 * the first get. Every change goes through store_and_announce, which revalidates the record,
 * writes it to storage, replaces the in-memory copy and then calls the listeners in the order they
 * were added. Because validation runs first, a rejected change alters neither storage nor memory.
 */
#include "styles/user_preferences_store.hpp"

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace penvas {
namespace {

constexpr std::string_view id_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
constexpr std::size_t id_length = 21;

// 21 symbols of 6 bits each give 126 random bits; only the low six bits of each byte are used.
std::string new_id(Host& host) {
  std::array<std::uint8_t, id_length> bytes{};
  host.random_bytes(bytes);
  std::string id;
  id.reserve(id_length);
  // 64 symbols divide 256 evenly, so masking keeps every symbol equally likely.
  for (const auto byte : bytes) id += id_alphabet[byte & 63U];
  return id;
}

std::string_view random_user_color(Host& host) {
  constexpr auto count = user_colors.size();
  // Redraw bytes beyond the largest multiple of the colour count so no colour
  // is favoured.
  constexpr std::size_t limit = 256 / count * count;
  std::array<std::uint8_t, 1> byte{};
  for (;;) {
    host.random_bytes(byte);
    // With 12 colours the limit is 252: a byte of 250 picks user_colors[10], while 252 to 255 are
    // drawn again. The loop ends only once the host yields a byte below the limit.
    if (byte[0] < limit) return user_colors[byte[0] % count];
  }
}

}  // namespace

UserPreferences fresh_user_preferences(Host& host) {
  UserPreferences preferences;
  preferences.id = new_id(host);
  preferences.color = std::string(random_user_color(host));
  return preferences;
}

UserPreferencesStore::UserPreferencesStore(Host& host, SystemPreferences system)
    : host_(host), system_(std::move(system)) {}

// The first call reads storage and may write a fresh record there.
const UserPreferences& UserPreferencesStore::get() {
  if (!preferences_) load();
  return *preferences_;
}

EffectivePreferences UserPreferencesStore::effective() { return resolve(get(), system_); }

ColorMode UserPreferencesStore::color_mode() {
  return resolve_color_mode(get().color_scheme, system_.prefers_dark);
}

const UserPreferences& UserPreferencesStore::update(const nlohmann::json& partial) {
  store_and_announce(with_changes(get(), partial));
  return *preferences_;
}

const UserPreferences& UserPreferencesStore::set_color_scheme(ColorScheme scheme) {
  UserPreferences next = get();
  next.color_scheme = scheme;
  store_and_announce(std::move(next));
  return *preferences_;
}

// Starts from the resolved mode rather than the stored scheme, so a dark mode that comes from the
// system counts as what is shown.
const UserPreferences& UserPreferencesStore::toggle_dark_mode() {
  return set_color_scheme(toggled_color_scheme(color_mode()));
}

void UserPreferencesStore::set_system(SystemPreferences system) {
  system_ = std::move(system);
  // Does not load the record; listeners hear of the change only once a record is in memory.
  if (preferences_) announce();
}

void UserPreferencesStore::reload() {
  load();
  announce();
}

void UserPreferencesStore::load() {
  const auto stored = host_.storage_get(user_preferences_storage_key);
  if (stored) {
    try {
      preferences_ = from_stored_text(*stored);
      return;
    } catch (const UserPreferencesError& error) {
      host_.log_warning(std::string("Resetting the stored user preferences. ") + error.what());
    }
  }
  // Reached for a missing record as well as a rejected one; only the rejected case is logged.
  preferences_ = fresh_user_preferences(host_);
  host_.storage_set(user_preferences_storage_key, to_stored_text(*preferences_));
}

void UserPreferencesStore::store_and_announce(UserPreferences next) {
  // A typed record can still hold a non-finite number; round-tripping through
  // the reader applies the same rules as stored text.
  next = user_preferences_from_json(to_json(next));
  host_.storage_set(user_preferences_storage_key, to_stored_text(next));
  preferences_ = std::move(next);
  announce();
}

void UserPreferencesStore::announce() {
  for (const auto& listener : listeners_) listener(*preferences_);
}

}  // namespace penvas
