// What a hand-over on the session bus may carry before it is refused.
#include "launch/handover_limits.hpp"

#include <gtest/gtest.h>

using namespace markleaf::launch;

// The fields of HandoverSize are, in order, body bytes, platform-data bytes, file count and text
// bytes, as the row built from the kMax constants shows. Each limit is inclusive: a size exactly
// at every limit passes, and one byte over the body limit is refused.
TEST(HandoverLimits, AStartsOwnHandOverPassesAndOversizedOnesAreRefused) {
  struct Case {
    const char* what;
    HandoverSize size;
    bool refused;
  };
  const Case cases[] = {
      {"a second start with one file", {300, 80, 1, 120}, false},
      {"the limits themselves", {kMaxHandoverBodyBytes, kMaxPlatformDataBytes, kMaxHandoverFiles, kMaxHandoverTextBytes},
       false},
      {"30 MB of platform data", {30'000'050, 30'000'000, 0, 30'000'000}, true},
      {"20 000 files", {240'000, 16, 20'000, 12}, true},
      {"a 20 MB hint", {20'000'100, 16, 1, 20'000'000}, true},
      {"a body of many small platform entries", {kMaxHandoverBodyBytes + 1, kMaxPlatformDataBytes, 0, 8}, true},
  };
  for (const Case& c : cases) {
    const auto refusal = handover_refusal(c.size);
    EXPECT_EQ(refusal.has_value(), c.refused) << c.what << ": " << refusal.value_or("");
  }
  // The refusal text names the part that is too large, with both its size and the 16384-byte limit
  // written as plain numbers.
  EXPECT_EQ(handover_refusal({30'000'050, 30'000'000, 0, 0}),
            "the platform data (30000000 bytes) is more than the 16384 a hand-over may carry");
}
