/*
 * Checks the fractional index keys that order records: plain keys between two bounds follow a
 * fixed table, validity checks reject malformed keys, jittered keys stay strictly inside their
 * gap, and batches of keys come out strictly ascending. An absent bound leaves that side of the
 * gap open, so each generator is tried with no bounds, a lower bound only, an upper bound only,
 * and both.
 */
#include "store/index_key.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace penvas {
namespace {

// One expected result: the key that plain_key_between must return for the given bounds, where
// nullopt means that side is open.
struct Between {
  std::optional<std::string> below;
  std::optional<std::string> above;
  std::string expected;
};

// Maps an absent string to an open bound (nullopt) and a present one to a KeyBound built from it,
// so test tables can use plain optionals.
KeyBound bound(const std::optional<std::string>& s) { return s ? KeyBound(*s) : std::nullopt; }

// Traced from the table: with no bounds the result is "a0"; "a0" to "a1" gives "a0V"; "a0" to
// "a0V" gives "a0G"; and an upper bound of "a0" gives "Zz", with "Zz" as a lower bound going back
// up to "a0". When the bounds have different integer parts ("a1" to "b00") the next integer, "a2",
// is enough. A long run of "z" characters with no upper bound can't step its integer, so a
// fraction "V" is appended.
TEST(IndexKey, PlainKeysFollowTheIntegerAndFractionRules) {
  const std::vector<Between> cases = {
      {std::nullopt, std::nullopt, "a0"},
      {"a0", std::nullopt, "a1"},
      {"a0V", std::nullopt, "a1"},
      {"az", std::nullopt, "b00"},
      {"Zz", std::nullopt, "a0"},
      {std::nullopt, "a1", "a0"},
      {std::nullopt, "a0", "Zz"},
      {std::nullopt, "b00", "az"},
      {std::nullopt, "a0V", "a0"},
      {"a0", "a1", "a0V"},
      {"a1", "a2", "a1V"},
      {"a0", "a0V", "a0G"},
      {"a0V", "a1", "a0l"},
      {"a1", "b00", "a2"},
      {"a0z", "a1", "a0zV"},
      {"a0", "a01", "a00V"},
      {"zzzzzzzzzzzzzzzzzzzzzzzzzzz", std::nullopt, "zzzzzzzzzzzzzzzzzzzzzzzzzzzV"},
  };
  for (const auto& c : cases) {
    // The message prints "-" for an open bound, so a failing case shows which gap it came from.
    EXPECT_EQ(plain_key_between(bound(c.below), bound(c.above)), c.expected)
        << c.below.value_or("-") << " .. " << c.above.value_or("-");
  }
}

TEST(IndexKey, ValidityTable) {
  for (std::string_view key : {"a0", "a1V", "Zz", "b00", "zzzzzzzzzzzzzzzzzzzzzzzzzzz", "A000000000000000000000000001"}) {
    EXPECT_TRUE(is_valid_index_key(key)) << key;
  }
  // Trailing-zero fractions such as "a10" and "a00" are rejected, and so are keys shorter than
  // their first character calls for, such as "a" and "b0".
  for (std::string_view key : {"", "a10", "a", "b0", "0a", "a0!", "A00000000000000000000000000", "a00"}) {
    EXPECT_FALSE(is_valid_index_key(key)) << key;
  }
  // plain_key_between throws std::invalid_argument when a bound is not a valid key or when the
  // lower bound is not below the upper one.
  EXPECT_THROW((void)plain_key_between(std::string_view("a10"), std::nullopt), std::invalid_argument);
  EXPECT_THROW((void)plain_key_between(std::string_view("a2"), std::string_view("a1")), std::invalid_argument);
}

TEST(IndexKey, JitteredKeysStayInTheirGapAndSort) {
  // Seeding with a fixed value makes the jitter repeat on every run, so a failure can be
  // reproduced.
  std::mt19937 rng(7);
  const RandomBit bit = [&] { return (rng() & 1U) != 0; };
  for (const auto& [below, above] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
           {std::nullopt, std::nullopt}, {"a0", std::nullopt}, {std::nullopt, "a0"}, {"a0", "a1"}, {"a0V", "a0W"}}) {
    // Twenty draws for each gap exercise different random bits, not just one path through the
    // jitter.
    for (int round = 0; round < 20; ++round) {
      const auto key = jittered_key_between(bound(below), bound(above), bit);
      EXPECT_TRUE(is_valid_index_key(key)) << key;
      if (below) {
        EXPECT_LT(*below, key);
      }
      if (above) {
        EXPECT_LT(key, *above);
      }
    }
  }
  const auto keys = jittered_keys_between(KeyBound("a1"), KeyBound("a2"), 50, bit);
  ASSERT_EQ(keys.size(), 50U);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // Once the keys are known to be sorted, finding no equal neighbours means no key repeats, so the
  // order is strictly ascending.
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  EXPECT_LT("a1", keys.front());
  EXPECT_LT(keys.back(), "a2");
}

TEST(IndexKey, ManyPlainKeysAreAscendingForEveryKindOfGap) {
  for (const auto& [below, above] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
           {std::nullopt, std::nullopt}, {"a5", std::nullopt}, {std::nullopt, "a5"}, {"a5", "a6"}}) {
    // One hundred keys in a single gap forces the generator to keep subdividing, including the
    // open-ended gaps.
    const auto keys = plain_keys_between(bound(below), bound(above), 100);
    ASSERT_EQ(keys.size(), 100U);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    if (below) {
      EXPECT_LT(*below, keys.front());
    }
    if (above) {
      EXPECT_LT(keys.back(), *above);
    }
  }
}

}  // namespace
}  // namespace penvas
