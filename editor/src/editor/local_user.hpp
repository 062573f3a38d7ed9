#pragma once

#include "penvas/host.hpp"
#include "store/random_pool.hpp"

#include <string>

namespace penvas {

// The local user as the stored user preferences name them (key
// PENVAS_USER_DATA_v3). A missing or unreadable record is replaced by a fresh
// one with a generated id and a colour picked at random, and stored.
struct LocalUser {
  std::string id;
  std::string name;
  std::string color;
};

[[nodiscard]] LocalUser load_local_user(Host& host, RandomPool& random);

}  // namespace penvas
