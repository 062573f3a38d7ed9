/*
 * Reads and merges the user preferences that the host stores as one JSON string under kKey,
 * wrapped as {version: 13, user: {...}}.
 */
#include "editor/user_preferences.hpp"

#include <stdexcept>

namespace penvas {

namespace {
constexpr std::string_view kKey = "PENVAS_USER_DATA_v3";
}

Json read_user_preferences(Host& host) {
  const auto stored = host.storage_get(kKey);
  if (!stored) return Json::object();
  // Parses without exceptions: unreadable text becomes a discarded value, which fails the object
  // check and yields {}.
  const Json json = Json::parse(*stored, nullptr, false);
  if (!json.is_object() || !json.contains("user") || !json["user"].is_object()) return Json::object();
  return json["user"];
}

Json update_user_preferences(Host& host, const Json& partial) {
  if (!partial.is_object()) throw std::invalid_argument("updateUserPreferences: expected an object");
  Json user = read_user_preferences(host);
  for (const auto& [key, value] : partial.items()) {
    if (key == "id") continue;  // the user's identity never changes
    user[key] = value;
  }
  // Each update rewrites the whole entry.
  host.storage_set(kKey, Json{{"version", 13}, {"user", user}}.dump());
  return user;
}

}  // namespace penvas
