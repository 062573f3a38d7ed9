#pragma once

// The user's preferences, read from and written to the host's local storage.
// Loaded on first use; a missing, unreadable or invalid stored record is
// replaced by a fresh one (a new id and a random colour) which is stored at
// once so the id stays the same across runs. Every change is validated and
// written.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "penvas/host.hpp"
#include "styles/color_mode.hpp"
#include "styles/user_preferences.hpp"

namespace penvas {

// A record with only a new id and one of the user colours, both drawn from
// the host's random bytes.
[[nodiscard]] UserPreferences fresh_user_preferences(Host& host);

class UserPreferencesStore {
 public:
  using Listener = std::function<void(const UserPreferences&)>;

  // `host` must outlive the store.
  explicit UserPreferencesStore(Host& host, SystemPreferences system = {});

  // Valid until the next change.
  [[nodiscard]] const UserPreferences& get();
  [[nodiscard]] EffectivePreferences effective();
  [[nodiscard]] ColorMode color_mode();
  [[nodiscard]] bool is_dark_mode() { return color_mode() == ColorMode::dark; }

  // The fields of `partial` replace the stored ones (null resets one).
  // Throws UserPreferencesError and keeps the record when the result is invalid.
  const UserPreferences& update(const nlohmann::json& partial);
  const UserPreferences& set_color_scheme(ColorScheme scheme);
  // Flips what is shown now, storing an explicit scheme.
  const UserPreferences& toggle_dark_mode();

  // The system's language, reduced-motion or dark setting changed.
  void set_system(SystemPreferences system);
  [[nodiscard]] const SystemPreferences& system() const noexcept { return system_; }

  // Re-reads storage, e.g. after another window of the same origin wrote it.
  void reload();

  // Called after every change of the record or of what it resolves to.
  void on_change(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  void load();
  void store_and_announce(UserPreferences next);
  void announce();

  Host& host_;
  SystemPreferences system_;
  std::optional<UserPreferences> preferences_;
  std::vector<Listener> listeners_;
};

}  // namespace penvas
