/*
 * Pins the version string the core reports to one exact value.
 */
#include "penvas/version.hpp"

#include <gtest/gtest.h>

TEST(CoreVersion, MatchesTheProductVersion) { EXPECT_EQ(penvas::core_version(), "0.1.4"); }
