#include "geometry/partitioned_outline.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace penvas {
namespace {

// Radius 2, samples exactly on the input.
StrokeParams thin_solid() {
  StrokeParams p;
  p.size = 4;
  p.thinning = 0;
  p.streamline = 0;
  p.smoothing = 0.5;
  p.simulate_pressure = false;
  p.last = true;
  return p;
}

// Out along x and straight back: the turn at (40, 0) splits the stroke, and
// each piece gets its own arc caps. Worked out by hand from the side lines
// y = -2 and y = +2 (swapped on the way back).
TEST(PartitionedOutline, StrokeThatTurnsBackBecomesTwoCappedPieces) {
  std::vector<InkPoint> pts;
  for (double x : {0, 10, 20, 30, 40, 30, 20, 10, 0}) pts.push_back({x, 0, {}});
  EXPECT_EQ(build_partitioned_outline(pts, thin_solid()),
            "M0,-2 T5,-2 T15,-2 T25,-2 T35,-2 T40,-2 A2,2 0 0 1 40,2 "
            "T35,2 T25,2 T15,2 T5,2 T0,2 A2,2 0 0 1 0,-2 Z "
            "M40,2 T35,2 T25,2 T15,2 T5,2 T0,2 A2,2 0 0 1 0,-2 "
            "T5,-2 T15,-2 T25,-2 T35,-2 T40,-2 A2,2 0 0 1 40,2 Z");
}

// With streamline the turning sample lags inside the turn; the pieces meet at
// the raw input point where the pen actually turned.
TEST(PartitionedOutline, PiecesMeetAtTheRawTurningPoint) {
  StrokeParams p = thin_solid();
  p.streamline = 0.3;
  std::vector<InkPoint> pts;
  for (double x : {0, 10, 20, 30, 40, 50, 60, 50, 40, 30, 20, 10}) pts.push_back({x, 0, {}});
  const std::string path = build_partitioned_outline(pts, p);
  const auto second = path.find(" M");
  ASSERT_NE(second, std::string::npos) << path;
  EXPECT_EQ(path.find(" M", second + 1), std::string::npos) << path;
  // The first piece's end arc is centred on the raw input (60, 0).
  EXPECT_NE(path.find("T60,-2 A2,2 0 0 1 60,2 "), std::string::npos) << path;
}

TEST(PartitionedOutline, SinglePointIsAFullCircle) {
  const std::vector<InkPoint> pts{{10, 20, {}}};
  EXPECT_EQ(build_partitioned_outline(pts, thin_solid()), "M8,20 A2,2 0 1 0 12,20 A2,2 0 1 0 8,20 Z");
  EXPECT_EQ(build_partitioned_outline({}, thin_solid()), "");
}

TEST(PartitionedOutline, RefusesTapersAndFlatCaps) {
  const std::vector<InkPoint> pts{{0, 0, {}}, {10, 0, {}}};
  StrokeParams tapered = thin_solid();
  tapered.end.taper = Taper::whole();
  EXPECT_THROW(static_cast<void>(build_partitioned_outline(pts, tapered)), std::invalid_argument);
  StrokeParams flat = thin_solid();
  flat.start.cap = false;
  EXPECT_THROW(static_cast<void>(build_partitioned_outline(pts, flat)), std::invalid_argument);
}

}  // namespace
}  // namespace penvas
