/*
 * Drives CameraController animations with tick(ms) against a fake host and checks the camera
 * between start and end. A move interpolates the visible page box's edges along the easing curve,
 * and the zoom is derived from the box width, not eased on its own. The host's animation_speed
 * scales the duration, with 0 meaning an immediate jump, and any other camera change or
 * stop_camera_animation freezes the camera where it is.
 */
#include <gtest/gtest.h>

#include "camera/camera_controller.hpp"
#include "camera/conversions.hpp"
#include "fake_camera_host.hpp"

namespace penvas {
namespace {

using testing::FakeCameraHost;

class CameraAnimationTest : public ::testing::Test {
 protected:
  FakeCameraHost host;
  CameraController camera{host};

  // Move options with an ease_in_out_cubic animation of the given length, so each test can state
  // its duration.
  static CameraMoveOptions animated(double ms) {
    CameraMoveOptions o;
    o.animation = CameraAnimation{ms, ease_in_out_cubic};
    return o;
  }
};

TEST(CameraEasing, EaseInOutCubic) {
  EXPECT_EQ(ease_in_out_cubic(0), 0);
  // The checked values match 4t³ below the half and 1 - 4(1 - t)³ above it: 0.25 gives 0.0625,
  // 0.75 gives 0.9375.
  EXPECT_EQ(ease_in_out_cubic(0.25), 0.0625);
  EXPECT_EQ(ease_in_out_cubic(0.5), 0.5);
  EXPECT_EQ(ease_in_out_cubic(0.75), 0.9375);
  EXPECT_EQ(ease_in_out_cubic(1), 1);
}

TEST_F(CameraAnimationTest, EdgesFollowTheEasingAndTheEndIsExact) {
  // From the box (0, 0, 1080, 720) at zoom 1 to (1000, 500, 540, 360) at 2.
  camera.set_camera({-1000, -500, 2}, animated(200));
  EXPECT_EQ(camera.camera(), (Camera{0, 0, 1}));
  EXPECT_TRUE(camera.is_animating());

  camera.tick(50);  // eased 0.0625
  PageBox view = camera.viewport_page_bounds();
  // Each edge moves by the eased fraction: x = 1000 × 0.0625 = 62.5, y = 500 × 0.0625 = 31.25, and
  // the right edge from 1080 toward 1540.
  EXPECT_NEAR(view.x, 62.5, 1e-9);
  EXPECT_NEAR(view.y, 31.25, 1e-9);
  EXPECT_NEAR(view.max_x(), 1080 + (1540 - 1080) * 0.0625, 1e-9);

  camera.tick(50);  // halfway
  view = camera.viewport_page_bounds();
  EXPECT_NEAR(view.x, 500, 1e-9);
  EXPECT_NEAR(view.max_x(), 1310, 1e-9);
  // Halfway the box spans 500 to 1310, 810 wide, so the zoom is 1080 / 810 and not the average of
  // 1 and 2.
  EXPECT_NEAR(camera.zoom_level(), 1080.0 / 810, 1e-12);

  camera.tick(100);  // at the duration: the end box
  EXPECT_NEAR(camera.camera().x, -1000, 1e-9);
  EXPECT_NEAR(camera.zoom_level(), 2, 1e-12);
  // Only a tick past the duration ends the animation and sets the exact target camera.
  camera.tick(16);  // past it: the exact target, and the animation is over
  EXPECT_EQ(camera.camera(), (Camera{-1000, -500, 2}));
  EXPECT_FALSE(camera.is_animating());
}

TEST_F(CameraAnimationTest, ReducedMotionOrAZeroDurationJumpsAtOnce) {
  host.prefs.animation_speed = 0;
  camera.zoom_to_bounds({0, 0, 100, 100}, {}, animated(320));
  EXPECT_FALSE(camera.is_animating());
  // With speed 0 the fit is applied at once, though a 320 ms animation was asked for.
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 5.92);

  host.prefs.animation_speed = 1;
  camera.set_camera({0, 0, 1}, animated(0));
  EXPECT_EQ(camera.camera(), (Camera{0, 0, 1}));
}

TEST_F(CameraAnimationTest, TheUserSpeedScalesTheDuration) {
  host.prefs.animation_speed = 2;
  camera.set_camera({-1000, 0, 1}, animated(200));
  // Speed 2 halves 200 ms to 100 ms, so 50 ms is halfway and the eased 0.5 puts x at -500.
  camera.tick(50);  // a quarter of 200 ms at double speed is halfway
  EXPECT_NEAR(camera.camera().x, -500, 1e-9);
}

TEST_F(CameraAnimationTest, AnotherChangeStopsTheAnimationWhereItIs) {
  camera.set_camera({-1000, 0, 1}, animated(200));
  camera.tick(100);
  const Camera mid = camera.camera();
  camera.handle_wheel({{10, 10}, 0, 20, {}});
  EXPECT_FALSE(camera.is_animating());
  camera.tick(200);
  // The wheel pans 20 up from the mid point, and later ticks no longer move the camera.
  EXPECT_EQ(camera.camera(), (Camera{mid.x, mid.y - 20, 1}));

  camera.set_camera({-1000, 0, 1}, animated(200));
  camera.stop_camera_animation();
  camera.tick(300);
  EXPECT_EQ(camera.camera(), (Camera{mid.x, mid.y - 20, 1}));
}

TEST_F(CameraAnimationTest, ImportedScreenshotIsFramedAfter200ms) {
  // A 1200 x 800 canvas framing frame and stamps with inset 48.
  host.viewport_record.bounds = {0, 0, 1200, 800};
  const PageBox content{0, 0, 1560, 900};
  FitOptions fit;
  fit.inset = 48;
  camera.zoom_to_bounds(content, fit, animated(200));
  for (int i = 0; i < 12; ++i) camera.tick(16);
  camera.tick(8);  // 200 ms
  // The 48 inset leaves 1152 by 752 of the canvas, and the narrower fit wins: 1152 / 1560 ≈ 0.738
  // beats 752 / 900 ≈ 0.836, with the content centred at (780, 450).
  const double z = std::min(1152.0 / 1560, 752.0 / 900);
  EXPECT_NEAR(camera.zoom_level(), z, 1e-9);
  EXPECT_NEAR(camera.viewport_page_bounds().center().x, 780, 1e-6);
  EXPECT_NEAR(camera.viewport_page_bounds().center().y, 450, 1e-6);
}

TEST_F(CameraAnimationTest, SpaceArrowPansOneViewportInThatDirection) {
  host.camera_record = {0, 0, 2};
  camera.pan_viewport_step(PanDirection::right);
  EXPECT_TRUE(camera.is_animating());
  camera.tick(400);
  // At zoom 2 the 1080 by 720 viewport shows 540 by 360 page units, and one step moves by a full
  // viewport that way.
  EXPECT_EQ(camera.viewport_page_bounds().x, 540);
  camera.pan_viewport_step(PanDirection::up);
  camera.tick(400);
  EXPECT_EQ(camera.viewport_page_bounds().y, -360);
}

}  // namespace
}  // namespace penvas
