/*
 * Tests for wheel handling: first normalize_wheel alone, then CameraController::handle_wheel on a
 * viewport placed at screen 100, 50 with a size of 1080 × 720. Normalising flips the sign of both
 * axes and moves a shifted vertical wheel onto x. With a zoom modifier it also gives z = −dy /
 * 100, with dy capped at 10 px. handle_wheel then either pans by the delta over the zoom or
 * multiplies the zoom by 1 + z about the cursor, depending on input mode and modifiers.
 */
#include "camera/wheel.hpp"

#include <gtest/gtest.h>

#include "camera/camera_controller.hpp"
#include "camera/conversions.hpp"
#include "fake_camera_host.hpp"

namespace penvas {
namespace {

using testing::FakeCameraHost;

// Modifiers with only ctrl set, which makes the wheel zoom in the default mode.
WheelModifiers ctrl() {
  WheelModifiers m;
  m.ctrl = true;
  return m;
}

class CameraWheelTest : public ::testing::Test {
 protected:
  // Because of the offset, a cursor's viewport point is its screen point minus 100, 50.
  CameraWheelTest() { host.viewport_record.bounds = {100, 50, 1080, 720}; }
  FakeCameraHost host;
  CameraController camera{host};
};

TEST(CameraWheelDelta, NormalisesDirectionModifiersAndDropsEmptyEvents) {
  struct Case {
    double dx, dy;
    WheelModifiers mods;
    std::optional<WheelDelta> out;
  };
  WheelModifiers shift;
  shift.shift = true;
  WheelModifiers alt;
  alt.alt = true;
  const Case cases[] = {
      {3, -4, {}, WheelDelta{-3, 4, 0}},
      {0, 0, {}, std::nullopt},
      // A zoom modifier: z from the vertical delta, capped at 10 px.
      {0, 5, ctrl(), WheelDelta{0, -5, -0.05}},
      {0, -300, alt, WheelDelta{0, 300, 0.1}},
      // Shift turns a vertical wheel horizontal.
      {0, 30, shift, WheelDelta{-30, 0, 0}},
      {12, 0, shift, WheelDelta{-12, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalize_wheel({{}, c.dx, c.dy, c.mods}), c.out) << c.dx << "," << c.dy;
  }
}

TEST_F(CameraWheelTest, PlainWheelPansByScreenPixelsOverZoom) {
  host.camera_record = {0, 0, 2};
  EXPECT_TRUE(camera.handle_wheel({{300, 300}, 40, -100, {}}));
  // The delta (40, −100) flips to (−40, 100), and dividing by zoom 2 gives (−20, 50).
  EXPECT_EQ(camera.camera(), (Camera{-20, 50, 2}));
  EXPECT_EQ(camera.camera_state(), CameraState::moving);
}

TEST_F(CameraWheelTest, CtrlWheelZoomKeepsThePagePointUnderTheCursor) {
  host.camera_record = {-37, 12, 1.5};
  const ScreenPoint cursor{640, 290};
  const PagePoint under = camera.screen_to_page(cursor);
  // Each event with dy −8 gives z 0.08, multiplying the zoom by 1.08, so five events give 1.5 ×
  // 1.08^5.
  for (int i = 0; i < 5; ++i) camera.handle_wheel({cursor, 0, -8, ctrl()});
  EXPECT_NEAR(camera.zoom_level(), 1.5 * std::pow(1.08, 5), 1e-9);
  const PagePoint after = camera.screen_to_page(cursor);
  EXPECT_NEAR(after.x, under.x, 1e-9);
  EXPECT_NEAR(after.y, under.y, 1e-9);
}

TEST_F(CameraWheelTest, ZoomDeltaIsCappedPerEvent) {
  camera.handle_wheel({{640, 290}, 0, -1000, ctrl()});
  // dy −1000 is capped to 10 px, giving z 0.1, so the zoom goes from 1 only to 1.1.
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 1.1);
}

TEST_F(CameraWheelTest, ZoomingPastTheTopStopsAt8PivotingAboutTheCentre) {
  host.camera_record = {0, 0, 7.5};
  const PagePoint centre = camera.viewport_page_bounds().center();
  // When a step would pass 8, the zoom is set to 8 about the viewport centre instead of the cursor
  // at 120, 70.
  camera.handle_wheel({{120, 70}, 0, -10, ctrl()});  // 7.5 * 1.1 > 8
  EXPECT_EQ(camera.zoom_level(), 8);
  EXPECT_NEAR(camera.viewport_page_bounds().center().x, centre.x, 1e-9);
  EXPECT_NEAR(camera.viewport_page_bounds().center().y, centre.y, 1e-9);
  const Camera at_top = camera.camera();
  // At 8, a further zoom-in changes nothing, wherever the cursor is.
  camera.handle_wheel({{900, 600}, 0, -10, ctrl()});
  EXPECT_EQ(camera.camera(), at_top);
}

TEST_F(CameraWheelTest, PanningIsNotBounded) {
  // Each event moves y by −1000 at zoom 1, so a thousand events reach −1e6 with no bound.
  for (int i = 0; i < 1000; ++i) camera.handle_wheel({{300, 300}, 0, 1000, {}});
  EXPECT_EQ(camera.camera(), (Camera{0, -1e6, 1}));
}

TEST_F(CameraWheelTest, MouseModeZoomsAndCtrlPans) {
  host.prefs.input_mode = InputMode::mouse;
  // In mouse mode a plain wheel zooms: dy −100 caps to z 0.1, giving 1.1.
  camera.handle_wheel({{640, 410}, 0, -100, {}});
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 1.1);
  // With ctrl it pans vertically instead. The cursor at screen 640, 410 is viewport 540, 360, the
  // centre, so the zoom kept page x 540 there and the pan leaves it alone.
  camera.handle_wheel({{640, 410}, 0, -100, ctrl()});
  EXPECT_DOUBLE_EQ(camera.zoom_level(), 1.1);
  EXPECT_NEAR(camera.viewport_page_bounds().center().x, 540, 1e-9);

  host.prefs.is_zoom_direction_inverted = true;
  const double before = camera.zoom_level();
  camera.handle_wheel({{640, 410}, 0, -100, {}});
  // With inversion, the same wheel zooms out by 1 − 0.1.
  EXPECT_DOUBLE_EQ(camera.zoom_level(), before * 0.9);
}

TEST_F(CameraWheelTest, BehaviourNoneIgnoresTheWheelButStillTakesIt) {
  CameraOptions options;
  options.wheel_behavior = WheelBehavior::none;
  camera.set_options(options);
  // The event counts as taken even though nothing is written.
  EXPECT_TRUE(camera.handle_wheel({{300, 300}, 0, 100, ctrl()}));
  EXPECT_EQ(host.camera_puts, 0);
}

TEST_F(CameraWheelTest, WheelOverAScrollableEditedShapeOrUnfocusedIsNotTaken) {
  WheelContext scrolling;
  scrolling.over_scrollable_editing_shape = true;
  // Over a scrollable shape being edited, or with the editor unfocused, handle_wheel returns false
  // and leaves the wheel to other handlers.
  EXPECT_FALSE(camera.handle_wheel({{300, 300}, 0, 100, {}}, scrolling));
  WheelContext unfocused;
  unfocused.editor_focused = false;
  EXPECT_FALSE(camera.handle_wheel({{300, 300}, 0, 100, {}}, unfocused));
  EXPECT_EQ(host.camera_puts, 0);
}

}  // namespace
}  // namespace penvas
