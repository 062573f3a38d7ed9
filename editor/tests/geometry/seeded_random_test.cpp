/*
 * Tests SeededRandom, which is built from a string seed and yields a double on each call. One test
 * pins the exact first three values for several seeds. The other checks that equal seeds repeat
 * the same sequence, that values stay in [-1, 1), and that a different seed changes the sequence.
 */
#include "geometry/seeded_random.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace penvas {
namespace {

std::vector<double> first_three(const char* seed) {
  SeededRandom random(seed);
  const double a = random();
  const double b = random();
  const double c = random();
  return {a, b, c};
}

// Values from expected_values.py. The all-zero state of an empty seed stays zero.
TEST(SeededRandom, KnownSequences) {
  EXPECT_EQ(first_three("shape:abc"),
            (std::vector<double>{0.2761353487148881, 0.46535273408517241, 0.99518527090549469}));
  EXPECT_EQ(first_three("\xC3\xA9"),  // é, one UTF-16 code unit
            (std::vector<double>{-0.85064631281420588, -0.55275628017261624, 0.27817502385005355}));
  EXPECT_EQ(first_three(""), (std::vector<double>{0, 0, 0}));
}

TEST(SeededRandom, SameSeedSameSequenceAndValuesInRange) {
  SeededRandom a("shape:x1");
  SeededRandom b("shape:x1");
  SeededRandom c("shape:x2");
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const double va = a();
    EXPECT_EQ(va, b());
    EXPECT_GE(va, -1.0);
    EXPECT_LT(va, 1.0);
    // Once differs is true, the || skips the call to c(), so c stops advancing; only one mismatch
    // is needed.
    differs = differs || va != c();
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace penvas
