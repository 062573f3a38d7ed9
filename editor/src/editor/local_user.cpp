/*
 * Loads the local user from host storage, or creates and stores one when no usable record is
 * there. A stored record is used only when it parses as an object whose user entry has a non-empty
 * string id. Its name and colour are copied when they are strings. A fresh user gets a random id
 * and a colour from a fixed palette of twelve, and only the id and colour are written back.
 */
#include "editor/local_user.hpp"

#include "store/json.hpp"

#include <array>

namespace penvas {

namespace {
constexpr std::string_view kKey = "PENVAS_USER_DATA_v3";
constexpr std::array<std::string_view, 12> kColors = {"#FF802B", "#EC5E41", "#F2555A", "#F04F88",
                                                      "#E34BA9", "#BD54C6", "#9D5BD2", "#7B66DC",
                                                      "#02B1CC", "#11B3A3", "#39B178", "#55B467"};
}  // namespace

LocalUser load_local_user(Host& host, RandomPool& random) {
  if (const auto stored = host.storage_get(kKey)) {
    // Parsing with exceptions off yields a discarded value on bad text, which fails is_object and
    // falls through to a fresh user.
    const Json json = Json::parse(*stored, nullptr, false);
    if (json.is_object() && json.contains("user") && json["user"].is_object()) {
      const Json& user = json["user"];
      if (user.contains("id") && user["id"].is_string() && !user["id"].get<std::string>().empty()) {
        LocalUser out;
        out.id = user["id"].get<std::string>();
        if (user.contains("name") && user["name"].is_string()) out.name = user["name"].get<std::string>();
        if (user.contains("color") && user["color"].is_string()) out.color = user["color"].get<std::string>();
        return out;
      }
    }
  }
  LocalUser fresh;
  fresh.id = random.id_suffix();
  std::string pick = random.id_suffix();
  // The first character of a second random suffix picks the colour as an unsigned char mod 12; for
  // example 'a' (97) picks index 1.
  fresh.color = std::string(kColors[static_cast<unsigned char>(pick[0]) % kColors.size()]);
  const Json record = {{"version", 13}, {"user", {{"id", fresh.id}, {"color", fresh.color}}}};
  host.storage_set(kKey, record.dump());
  return fresh;
}

}  // namespace penvas
