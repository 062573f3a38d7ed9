/*
 * Checks the conversions between screen, viewport and page coordinates for a camera (x, y, z). A
 * page point shows at (page + camera) × z within the canvas, and the canvas origin in the window
 * is added on top for screen points. The parametrised cases run both directions, so each case
 * tests the inverse as well. Further tests cover the visible page box, zooming about a fixed point
 * and centring.
 */
#include "camera/conversions.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace penvas {
namespace {

struct ConversionCase {
  Camera camera;
  ScreenBounds bounds;
  ScreenPoint screen;
  PagePoint page;
};

// Used by gtest to name a failing case, instead of a byte dump of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << "camera " << c.camera.x << "," << c.camera.y << "," << c.camera.z << " screen "
      << c.screen.x << "," << c.screen.y;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// Each case is checked both ways, and the viewport point is the screen point less the canvas
// origin.
TEST_P(ConversionTest, ScreenAndPageAreInverse) {
  const auto& c = GetParam();
  const PagePoint p = screen_to_page(c.screen, c.camera, c.bounds);
  EXPECT_DOUBLE_EQ(p.x, c.page.x);
  EXPECT_DOUBLE_EQ(p.y, c.page.y);
  const ScreenPoint s = page_to_screen(c.page, c.camera, c.bounds);
  EXPECT_DOUBLE_EQ(s.x, c.screen.x);
  EXPECT_DOUBLE_EQ(s.y, c.screen.y);
  const ViewportPoint v = page_to_viewport(c.page, c.camera);
  EXPECT_DOUBLE_EQ(v.x, c.screen.x - c.bounds.x);
  EXPECT_DOUBLE_EQ(v.y, c.screen.y - c.bounds.y);
}

// Worked through the third case: (240 - 40, 260 - 60) / 2 = (100, 100), minus the camera (-200,
// 50), gives the page point (300, 50).
INSTANTIATE_TEST_SUITE_P(
    Camera, ConversionTest,
    ::testing::Values(
        // Identity camera, canvas at the window origin.
        ConversionCase{{0, 0, 1}, {0, 0, 1080, 720}, {100, 50}, {100, 50}},
        // Canvas offset in the window: the offset is not page distance.
        ConversionCase{{0, 0, 1}, {40, 60, 800, 600}, {140, 160}, {100, 100}},
        // Panned and zoomed: ((s - origin) / z - camera).
        ConversionCase{{-200, 50, 2}, {40, 60, 800, 600}, {240, 260}, {300, 50}},
        ConversionCase{{10, -20, 0.25}, {0, 0, 1080, 720}, {50, 25}, {190, 120}}));

TEST(CameraConversions, ViewportPageBoundsCoverTheCanvas) {
  const Camera c{-100, -50, 2};
  const ScreenBounds b{30, 30, 1080, 720};
  // At zoom 2 the 1080 by 720 canvas covers 540 by 360 page units starting at the negated camera,
  // (100, 50); the canvas's window offset of 30 plays no part.
  EXPECT_EQ(viewport_page_bounds(c, b), (PageBox{100, 50, 540, 360}));
  // The box's corners are the canvas's corners.
  const ViewportPoint far = page_to_viewport({640, 410}, c);
  EXPECT_DOUBLE_EQ(far.x, 1080);
  EXPECT_DOUBLE_EQ(far.y, 720);
  // From the box and the canvas width alone, zoom 1080 / 540 = 2 and the position are recovered
  // exactly.
  const Camera back = camera_showing(viewport_page_bounds(c, b), b.w);
  EXPECT_EQ(back, c);
}

TEST(CameraConversions, ZoomingAboutAPointKeepsItsPagePoint) {
  const Camera c{-30, 12, 0.8};
  const ViewportPoint fixed{333, 217};
  const PagePoint before = viewport_to_page(fixed, c);
  // Zooming to 3.5 about the viewport point must leave the same page point under it.
  const PagePoint after = viewport_to_page(fixed, zoomed_about(c, 3.5, fixed));
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
}

TEST(CameraConversions, CentringPutsThePointAtTheViewportCentre) {
  const ScreenBounds b{0, 0, 1080, 720};
  const Camera c = centred_on({500, -40}, {7, 7, 2}, b);
  // Centring moves the camera but keeps its zoom.
  EXPECT_EQ(c.z, 2);
  EXPECT_EQ(viewport_page_bounds(c, b).center(), (PagePoint{500, -40}));
}

}  // namespace
}  // namespace penvas
