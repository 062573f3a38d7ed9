#pragma once

// The stored user preferences (key PENVAS_USER_DATA_v3, {version: 13, user}),
// read and written whole. A minimal reader/writer until the style model's
// preferences take over; it keeps unknown fields as they are.

#include "penvas/host.hpp"
#include "store/json.hpp"

namespace penvas {

// The stored `user` object, or {} when nothing usable is stored.
[[nodiscard]] Json read_user_preferences(Host& host);
// Merges the partial's fields into the stored user and writes it back;
// returns the new user object. Throws std::invalid_argument for a non-object.
Json update_user_preferences(Host& host, const Json& partial);

}  // namespace penvas
