/*
 * Tests stroke_params_for, which turns a preset and a caller size into full StrokeParams, along
 * with streamline_for_size and the named easing curves. The table test runs each preset with last
 * both false and true, and expects every other field to be the same either way.
 */
#include "geometry/stroke_presets.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace penvas {
namespace {

TEST(StrokePresets, StreamlineFollowsSizeBetweenNineAndSixteen) {
  struct Case {
    double size;
    double streamline;
  };
  // Streamline is 0.64 up to size 9 and 0.74 from size 16 on, and linear in between: 12.5 lies
  // halfway, so it gets 0.69.
  for (const Case c : {Case{2, 0.64}, Case{9, 0.64}, Case{12.5, 0.69}, Case{16, 0.74}, Case{40, 0.74}}) {
    EXPECT_NEAR(streamline_for_size(c.size), c.streamline, 1e-12) << c.size;
  }
}

TEST(StrokePresets, ParameterTable) {
  struct Row {
    StrokePreset preset;
    double size;
    double thinning;
    double streamline;
    double smoothing;
    bool simulate;
    Easing easing;
  };
  // For a caller size of 12.5, where the size-following streamline is 0.69.
  const std::vector<Row> rows{
      {StrokePreset::simulated_pressure, 12.5, 0.5, 0.69, 0.62, true, easing::ease_out_sine},
      {StrokePreset::pen, 16, 0.62, 0.62, 0.62, false, easing::pen},
      {StrokePreset::solid, 12.5, 0, 0.69, 0.62, false, easing::linear},
      {StrokePreset::solid_pen, 12.5, 0, 0.62, 0.62, false, easing::linear},
      {StrokePreset::highlighter, 13.5, 0, 0.5, 0.5, false, easing::ease_out_sine},
  };
  for (const Row& row : rows) {
    // last is only passed through, so each row must give the same values for both settings.
    for (const bool last : {false, true}) {
      const StrokeParams p = stroke_params_for(row.preset, 12.5, last);
      const int id = static_cast<int>(row.preset);
      EXPECT_DOUBLE_EQ(p.size, row.size) << id;
      EXPECT_DOUBLE_EQ(p.thinning, row.thinning) << id;
      EXPECT_NEAR(p.streamline, row.streamline, 1e-12) << id;
      EXPECT_DOUBLE_EQ(p.smoothing, row.smoothing) << id;
      EXPECT_EQ(p.simulate_pressure, row.simulate) << id;
      EXPECT_EQ(p.easing, row.easing) << id;
      EXPECT_EQ(p.last, last) << id;
      // Every preset gets caps at both ends and no taper.
      EXPECT_TRUE(p.start.cap && p.end.cap && p.start.taper.is_none() && p.end.taper.is_none()) << id;
    }
  }
}

TEST(Easing, NamedCurves) {
  struct Case {
    Easing f;
    double t;
    double value;
  };
  for (const Case c : {Case{easing::ease_out_quad, 0.5, 0.75}, Case{easing::ease_out_cubic, 0.5, 0.875},
                       Case{easing::ease_out_sine, 1.0 / 3, 0.5}, Case{easing::ease_in_quad, 0.5, 0.25},
                       Case{easing::ease_in_out_quad, 0.25, 0.125}, Case{easing::ease_in_out_quad, 0.75, 0.875},
                       Case{easing::ease_in_out_cubic, 0.25, 0.0625}, Case{easing::ease_in_out_cubic, 0.75, 0.9375},
                       Case{easing::pen, 1, 1}, Case{easing::pen, 1.0 / 3, 0.65 / 3 + 0.175}}) {
    EXPECT_NEAR(c.f(c.t), c.value, 1e-12) << c.t;
  }
}

}  // namespace
}  // namespace penvas
