/*
 * Tests how CameraController turns canvas measurements into the viewport stored on the host. They
 * cover the bounds and which edges are inset, a floor for collapsed sizes, and whether a resize
 * keeps the page centre. They also cover the throttling of measure_canvas, where only the newest
 * pending measurement is applied by a later tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_controller.hpp"
#include "fake_camera_host.hpp"

namespace penvas {
namespace {

using testing::FakeCameraHost;

class CameraViewportTest : public ::testing::Test {
 protected:
  FakeCameraHost host;
  CameraController camera{host};
};

TEST_F(CameraViewportTest, MeasurementsSetBoundsAndInsets) {
  // The canvas starts 48 px down, and 48 + 752 reaches the bottom of the 800 px window. Only one
  // edge lies away from the window, so only the first inset flag is set.
  camera.update_viewport_screen_bounds({{0, 48, 1200, 752}, 1200, 800}, false);
  EXPECT_EQ(host.viewport_record.bounds, (ScreenBounds{0, 48, 1200, 752}));
  EXPECT_EQ(host.viewport_record.insets, (ViewportInsets{true, false, false, false}));

  // A collapsed or unmeasurable canvas still has a usable size.
  camera.update_viewport_screen_bounds({{0, 0, 0, std::nan("")}, 1200, 800}, false);
  EXPECT_EQ(host.viewport_record.bounds, (ScreenBounds{0, 0, 1, 1}));
}

TEST_F(CameraViewportTest, ResizingKeepsTheCentreOnlyWhenAsked) {
  camera.update_viewport_screen_bounds({{0, 0, 1000, 600}, 1000, 600}, false);
  host.camera_record = {-100, -100, 2};

  camera.update_viewport_screen_bounds({{0, 0, 1400, 900}, 1400, 900}, false);
  // Without the flag, a resize keeps the camera, so the top-left page point stays while the centre
  // shifts.
  EXPECT_EQ(camera.camera(), (Camera{-100, -100, 2}));  // top-left stays

  const PagePoint centre = camera.viewport_page_bounds().center();
  camera.update_viewport_screen_bounds({{0, 0, 800, 500}, 800, 500}, true);
  // With the flag, the camera moves so the centre read before the shrink is still the centre, and
  // the zoom is unchanged.
  EXPECT_EQ(camera.viewport_page_bounds().center(), centre);
  EXPECT_EQ(camera.zoom_level(), 2);
}

TEST_F(CameraViewportTest, MeasurementsAreThrottledAndTheLastOneWins) {
  host.clock_ms = 0;
  camera.measure_canvas({{0, 0, 900, 600}, 900, 600}, false);
  EXPECT_EQ(host.viewport_record.bounds.w, 900);
  host.clock_ms = 50;
  camera.measure_canvas({{0, 0, 950, 600}, 950, 600}, false);
  host.clock_ms = 120;
  camera.measure_canvas({{0, 0, 990, 600}, 990, 600}, false);
  camera.tick(16);
  // At 120 ms the queued measurements are still waiting, so this tick changes nothing.
  EXPECT_EQ(host.viewport_record.bounds.w, 900);
  host.clock_ms = 200;
  camera.tick(16);
  // At 200 ms the tick applies 990, the last one queued; 950 never reaches the host.
  EXPECT_EQ(host.viewport_record.bounds.w, 990);
}

}  // namespace
}  // namespace penvas
