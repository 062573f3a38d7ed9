#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penvas {

// Index keys order siblings and pages: plain character comparison sorts them,
// and a new key fits between any two. An open bound is nullopt.
using IndexKey = std::string;
using KeyBound = std::optional<std::string_view>;

[[nodiscard]] bool is_valid_index_key(std::string_view key);

// The plain (deterministic) key strictly between `below` and `above`.
// Throws std::invalid_argument for invalid keys or below >= above.
[[nodiscard]] IndexKey plain_key_between(KeyBound below, KeyBound above);

// A source of fair random bits for jittering.
using RandomBit = std::function<bool()>;

// A key between the bounds, placed at random within the gap.
[[nodiscard]] IndexKey jittered_key_between(KeyBound below, KeyBound above, const RandomBit& bit);

// `count` ascending jittered keys strictly between the bounds.
[[nodiscard]] std::vector<IndexKey> jittered_keys_between(KeyBound below, KeyBound above, std::size_t count,
                                                          const RandomBit& bit);

// `count` ascending plain keys strictly between the bounds.
[[nodiscard]] std::vector<IndexKey> plain_keys_between(KeyBound below, KeyBound above, std::size_t count);

}  // namespace penvas
