/*
 * Tests driving a CameraController through a FakeCameraHost: pinches, drag pans, inertial slides
 * and edge scrolling, plus the free helpers for pointer velocity and edge proximity. Each fixture
 * builds a fresh host and controller, so the camera starts at 0, 0, zoom 1 unless a test writes
 * host fields first. The controller reads the camera through the host, so setting camera_record
 * moves it directly. Time passes only through the milliseconds handed to tick and edge_scroll.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_controller.hpp"
#include "camera/conversions.hpp"
#include "fake_camera_host.hpp"

namespace penvas {
namespace {

using testing::FakeCameraHost;

class CameraGestureTest : public ::testing::Test {
 protected:
  FakeCameraHost host;
  CameraController camera{host};
};

TEST_F(CameraGestureTest, TrackpadPinchZoomsAboutTheFingersAndStopsAtTheLimit) {
  const ScreenPoint centre{300, 200};
  const PagePoint under = camera.screen_to_page(centre);
  camera.pinch_start(PinchKind::trackpad, {centre, 1, 0});
  camera.pinch_update({centre, 2.5, 0});
  // On a trackpad the zoom follows the gesture's scale directly: a scale of 2.5 from 1 gives zoom
  // 2.5.
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 2.5);
  EXPECT_NEAR(camera.screen_to_page(centre).x, under.x, 1e-9);
  EXPECT_NEAR(camera.screen_to_page(centre).y, under.y, 1e-9);
  // A scale of 40 would mean zoom 40, but the zoom stops at 8, the top limit used throughout these
  // tests.
  camera.pinch_update({centre, 40, 0});
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 8);
  camera.pinch_end();
  EXPECT_FALSE(camera.is_pinching());
}

TEST_F(CameraGestureTest, TouchPinchDecidesBetweenPanningAndZooming) {
  camera.pinch_start(PinchKind::touch, {{500, 300}, 1, 100});
  // Small wobble: undecided, nothing moves.
  camera.pinch_update({{505, 300}, 1, 110});
  EXPECT_EQ(camera.camera(), (Camera{0, 0, 1}));
  // The centre travels: panning at the start zoom.
  camera.pinch_update({{525, 300}, 1, 115});
  EXPECT_EQ(camera.zoom_level(), 1);
  // The 20 is 525 − 505, the move since the previous update, not the 25 from the start, because
  // the first 5 px moved nothing.
  EXPECT_EQ(camera.camera().x, 20);
  // Spreading further than 64 px turns it into zooming.
  camera.pinch_update({{525, 300}, 1, 200});
  // Zoom 2 matches 200 / 100, the third value against its starting value, while the scale field
  // stays at 1.
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 2);
}

TEST_F(CameraGestureTest, ZoomSpeedScalesPinchZoom) {
  CameraOptions options;
  options.zoom_speed = 2;
  camera.set_options(options);
  camera.pinch_start(PinchKind::trackpad, {{0, 0}, 1, 0});
  camera.pinch_update({{0, 0}, 2, 0});
  // With speed 2, a scale of 2 gives zoom 4 instead of 2.
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 4);
}

TEST_F(CameraGestureTest, DragPanFollowsThePointerAndThenSlides) {
  host.camera_record = {0, 0, 2};
  camera.pan_by_screen_delta({40, -20});
  // A drag moves the camera by the screen delta over the zoom: 40 / 2 = 20 and −20 / 2 = −10.
  EXPECT_EQ(camera.camera(), (Camera{20, -10, 2}));

  camera.slide_camera({.speed = 1, .direction = {3, 4}});
  EXPECT_TRUE(camera.is_sliding());
  camera.tick(10);  // 1 px/ms * 10 ms / zoom 2 along (0.6, 0.8)
  EXPECT_NEAR(camera.camera().x, 23, 1e-9);
  EXPECT_NEAR(camera.camera().y, -6, 1e-9);
  camera.tick(10);  // the speed lost 9 %
  // The second step adds 0.91 × 5 page units along (0.6, 0.8), so x gains 0.91 × 3.
  EXPECT_NEAR(camera.camera().x, 23 + 0.91 * 3, 1e-9);

  // frames counts ticks so far; the cap of 1000 stops a slide that never ends from hanging the
  // test.
  int frames = 2;
  while (camera.is_sliding() && frames < 1000) {
    camera.tick(16);
    ++frames;
  }
  // 0.91^n < 0.01 first at n = 49.
  EXPECT_EQ(frames, 49);
}

TEST_F(CameraGestureTest, NoSlideWithReducedMotionOrALockedCamera) {
  // An animation speed of 0 refuses the slide outright; animation is then turned back on, so the
  // locked case tests the lock alone.
  host.prefs.animation_speed = 0;
  camera.slide_camera({.speed = 1, .direction = {1, 0}});
  EXPECT_FALSE(camera.is_sliding());
  host.prefs.animation_speed = 1;
  CameraOptions options;
  options.is_locked = true;
  camera.set_options(options);
  camera.slide_camera({.speed = 1, .direction = {1, 0}});
  EXPECT_FALSE(camera.is_sliding());
}

TEST(CameraPointerVelocity, ASlideAfterPanFollowsTheVelocityUpToOnePixelPerMs) {
  // The speed is the velocity's length: 0.5 for (0.3, 0.4), while (3, 4), of length 5, is capped
  // at 1 px per ms. The direction is returned as given, not normalised.
  EXPECT_DOUBLE_EQ(slide_after_pan({0.3, 0.4}).speed, 0.5);
  EXPECT_DOUBLE_EQ(slide_after_pan({3, 4}).speed, 1);
  EXPECT_EQ(slide_after_pan({3, 4}).direction, (ScreenVector{3, 4}));
}

TEST(CameraPointerVelocity, SmoothsTowardsTheMovementAndSettlesSmallComponents) {
  // One 16 ms frame closes half the gap.
  const ScreenVector v = smoothed_pointer_velocity({0, 0}, {32, 0.1}, 16);
  EXPECT_DOUBLE_EQ(v.x, 1);
  EXPECT_EQ(v.y, 0);
}

TEST(CameraEdgeScroll, ProximityFactors) {
  struct Case {
    double position;
    bool coarse, inset_start, inset_end;
    double factor;
  };
  // The factors fit (inner edge − position) / 8, kept between 0 and 1. The inner edge is at 8, at
  // 0 with an inset, and at 20 for a coarse pointer, so 18 gives 2 / 8 = 0.25. The end zone is
  // measured from 1000 with the sign flipped: 996 is 4 past 992, giving −0.5.
  const Case cases[] = {
      {500, false, false, false, 0},     // middle
      {8, false, false, false, 0},       // the zone's inner edge
      {4, false, false, false, 0.5},     // halfway into the start zone
      {-20, false, false, false, 1},     // capped
      {996, false, false, false, -0.5},  // end zone
      {4, false, true, false, 0},        // inset: the zone starts at the canvas edge
      {-4, false, true, false, 0.5},
      {18, true, false, false, 0.25},    // a coarse pointer reaches 12 px further
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(edge_proximity_factor(c.position, 1000, c.coarse, c.inset_start, c.inset_end),
                     c.factor)
        << c.position;
  }
}

TEST_F(CameraGestureTest, EdgeScrollWaits200msThenEasesIn) {
  host.viewport_record.bounds = {0, 0, 1200, 800};  // height < 1000: 0.612
  const EdgeScrollInput at_left_edge{{0, 400}, false};
  // Twelve 16 ms steps make 192 ms, under the 200 ms wait, so the camera is never written.
  for (int i = 0; i < 12; ++i) camera.edge_scroll(at_left_edge, 16);  // 192 ms
  EXPECT_EQ(host.camera_puts, 0);
  camera.edge_scroll(at_left_edge, 108);  // 300 ms in the zone
  EXPECT_DOUBLE_EQ(camera.camera().x, 25 * ease_in_cubic(0.75));
  EXPECT_EQ(camera.camera().y, 0);
  // Once eased in, a whole 200 ms step moves x by exactly 25.
  camera.edge_scroll(at_left_edge, 200);
  EXPECT_DOUBLE_EQ(camera.camera().x, 25 * ease_in_cubic(0.75) + 25);

  // Leaving the zone starts the wait again; the small axis is slower.
  camera.edge_scroll({{600, 400}, false}, 16);
  const Camera before = camera.camera();
  // At y = 800 the pointer sits on the bottom edge, so y decreases rather than increases.
  camera.edge_scroll({{600, 800}, false}, 500);
  EXPECT_DOUBLE_EQ(camera.camera().y, before.y - 25 * 0.612);
}

}  // namespace
}  // namespace penvas
