#include "shapes/draw/encoding.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace penvas {
namespace {

// The expected text comes from expected_values.py (Python's own float16 packing).
const std::vector<InkPoint> kStroke{{1.5, -2.25, 0.5}, {1.8, -2.25, 0.5}, {2.1, -2.0, 0.75}, {2.4, 100.0, 0.25}};
constexpr const char* kStrokeText = "AADAPwAAEMAAAAA/zTQAAAAAzTQANAA0zTRgVgC4";
// 0.3 rounded to half precision.
constexpr double kHalfOfPointThree = 0.300048828125;

TEST(PointEncoding, EncodesFirstPointAsFloat32AndDifferencesAsFloat16) {
  const std::string text = encode_points(kStroke);
  EXPECT_EQ(text, kStrokeText);
  EXPECT_EQ(text.size(), 16u + 3 * 8);
}

// Differences are taken from the exact previous point, so the rounding of the
// three 0.3 steps adds up instead of being corrected along the way.
TEST(PointEncoding, DecodingSumsTheRoundedDifferences) {
  const auto points = decode_points(kStrokeText);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], (InkPoint{1.5, -2.25, 0.5}));
  EXPECT_EQ(points[1].x, 1.5 + kHalfOfPointThree);
  EXPECT_EQ(points[3].x, 1.5 + kHalfOfPointThree + kHalfOfPointThree + kHalfOfPointThree);
  EXPECT_EQ(points[3].y, 100.0);
  EXPECT_EQ(points[2].z, 0.75);
  EXPECT_EQ(points[3].z, 0.25);
  EXPECT_EQ(decode_last_point(kStrokeText), points[3]);
}

TEST(PointEncoding, FirstPointComesFromTheFirstSixteenCharacters) {
  const std::string text = kStrokeText;
  EXPECT_EQ(decode_first_point(text.substr(0, 16)), (InkPoint{1.5, -2.25, 0.5}));
  EXPECT_EQ(decode_first_point(text), (InkPoint{1.5, -2.25, 0.5}));
  EXPECT_EQ(decode_first_point(text.substr(0, 15)), std::nullopt);
  EXPECT_EQ(decode_last_point(text.substr(0, 15)), std::nullopt);
  EXPECT_EQ(decode_last_point(text.substr(0, 16)), (InkPoint{1.5, -2.25, 0.5}));
}

TEST(PointEncoding, EmptyPath) {
  EXPECT_EQ(encode_points({}), "");
  EXPECT_TRUE(decode_points("").empty());
  EXPECT_EQ(decode_first_point(""), std::nullopt);
  EXPECT_EQ(decode_last_point(""), std::nullopt);
}

TEST(PointEncoding, MissingPressureIsStoredAsOneHalf) {
  const std::vector<InkPoint> pts{{0, 0, {}}, {1, 1, {}}};
  const auto back = decode_points(encode_points(pts));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].z, 0.5);
  EXPECT_EQ(back[1].z, 0.5);
}

// A long wandering stroke: each coordinate stays within the accumulated
// half-precision error (relative 2^-11 per difference) of the exact value.
TEST(PointEncoding, RoundTripWithinHalfPrecisionError) {
  std::vector<InkPoint> pts;
  for (int i = 0; i < 600; ++i) {
    const double t = i * 0.05;
    pts.push_back({300 + 7 * t + 40 * std::sin(t), -120 + 25 * std::cos(1.3 * t), 0.5 + 0.4 * std::sin(t / 3)});
  }
  const auto back = decode_points(encode_points(pts));
  ASSERT_EQ(back.size(), pts.size());
  double bound_x = 0;
  double bound_y = 0;
  double bound_z = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i > 0) {
      bound_x += std::abs(pts[i].x - pts[i - 1].x) * 0x1p-11;
      bound_y += std::abs(pts[i].y - pts[i - 1].y) * 0x1p-11;
      bound_z += std::abs(*pts[i].z - *pts[i - 1].z) * 0x1p-11 + 0x1p-25;  // subnormal steps
    }
    // The first point is float32.
    EXPECT_NEAR(back[i].x, pts[i].x, bound_x + 300 * 0x1p-24) << i;
    EXPECT_NEAR(back[i].y, pts[i].y, bound_y + 120 * 0x1p-24) << i;
    EXPECT_NEAR(*back[i].z, *pts[i].z, bound_z + 0x1p-24) << i;
  }
}

TEST(PointEncoding, FlawedTextDecodesUpToTheFlaw) {
  const std::string text = kStrokeText;
  EXPECT_EQ(decode_points(text + "zTQ").size(), 4u);  // incomplete trailing point
  std::string bad = text;
  bad[28] = '!';  // inside the second difference
  EXPECT_EQ(decode_points(bad).size(), 2u);
  struct Case {
    std::string path;
    bool well_formed;
  };
  for (const Case& c : {Case{"", true}, Case{text, true}, Case{text.substr(0, 16), true},
                        Case{text.substr(0, 15), false}, Case{text + "zTQ", false}, Case{bad, false}}) {
    EXPECT_EQ(is_well_formed_point_path(c.path), c.well_formed) << c.path;
  }
}

// A jump too large for half precision is clamped instead of turning into an
// infinity that would carry into every later point.
TEST(PointEncoding, HugeJumpStaysFinite) {
  const std::vector<InkPoint> pts{{0, 0, 0.5}, {100000, 0, 0.5}, {100001, 0, 0.5}};
  const auto back = decode_points(encode_points(pts));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].x, 65504);
  EXPECT_EQ(back[2].x, 65505);
}

// Half-precision rounding is to nearest, ties to even, including the
// subnormal range; values from Python's float16 packing (expected_values.py).
TEST(PointEncoding, DifferencesRoundToNearestHalf) {
  struct Case {
    double difference;
    double stored;
  };
  for (const Case c : {Case{0.3, 0.300048828125}, Case{-0.1, -0.0999755859375},
                       Case{1e-6, 1.0132789611816406e-06}, Case{0x1p-25, 0}, Case{3 * 0x1p-25, 0x1p-23},
                       Case{0.49 * 0x1p-24, 0}, Case{6.1e-5, 6.0975551605224609e-05}, Case{2049, 2048},
                       Case{2051, 2052}, Case{65519, 65504}, Case{-70000, -65504}}) {
    const std::vector<InkPoint> pts{{0, 0, 0.5}, {c.difference, 0, 0.5}};
    const auto back = decode_points(encode_points(pts));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].x, c.stored) << c.difference;
  }
}

void expect_points(const std::vector<InkPoint>& got, const std::vector<InkPoint>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
    EXPECT_NEAR(got[i].z.value_or(-1), expected[i].z.value_or(-1), 1e-9) << i;
  }
}

// A 64-unit line: four eased points between ends pulled in by one unit, with
// pressure fuller towards the ends (hand-computed: ease-in-out-cubic of 1/3 is
// 4/27, of 2/3 is 23/27; ease-in-out-quad of those is 32/729 and 697/729).
TEST(SegmentPoints, StraightSegmentIsExpanded) {
  const double end_z = 0.5 + 0.5 * 0.65;
  const double inner_z = 0.5 + 0.65 * 665.0 / 1458.0;
  const std::vector<InkPoint> expected{{0, 0, 0.5},
                                       {1, 0, end_z},
                                       {1 + 62 * 4.0 / 27, 0, inner_z},
                                       {1 + 62 * 23.0 / 27, 0, inner_z},
                                       {63, 0, end_z},
                                       {64, 0, 0.5}};
  const std::string line = encode_points(std::vector<InkPoint>{{0, 0, 0.5}, {64, 0, 0.5}});
  const std::vector<EncodedSegment> straight{{.straight = true, .path = line}};
  expect_points(decode_segment_points(straight), expected);

  // Scaling applies before the expansion: a 32-unit line drawn twice as wide.
  const std::string half_line = encode_points(std::vector<InkPoint>{{0, 0, 0.5}, {32, 0, 0.5}});
  const std::vector<EncodedSegment> scaled{{.straight = true, .path = half_line}};
  expect_points(decode_segment_points(scaled, 2, 1), expected);
}

TEST(SegmentPoints, FreeSegmentsAndZeroLengthLinesKeepTheirPoints) {
  const std::string free_run = encode_points(std::vector<InkPoint>{{0, 0, 0.5}, {3, 4, 0.5}});
  const std::string still = encode_points(std::vector<InkPoint>{{3, 4, 0.5}, {3, 4, 0.5}});
  const std::vector<EncodedSegment> segments{{.straight = false, .path = free_run},
                                             {.straight = true, .path = still}};
  expect_points(decode_segment_points(segments, 1, -1), {{0, 0, 0.5}, {3, -4, 0.5}, {3, -4, 0.5}});
}

}  // namespace
}  // namespace penvas
