/*
 * Tests the camera's idle and moving state and the render zoom chosen during movement, with time
 * taken from the fake host's clock. A movement is reported to the host once when it starts and
 * once when it ends 64 ms after the last change. During a movement, efficient_zoom_level(501)
 * keeps the zoom the movement started with, while efficient_zoom_level(500) follows the current
 * zoom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "camera/camera_controller.hpp"
#include "fake_camera_host.hpp"

namespace penvas {
namespace {

using testing::FakeCameraHost;

TEST(CameraState, IdleOnlyAfter64msWithoutAChange) {
  FakeCameraHost host;
  CameraController camera{host};
  EXPECT_EQ(camera.camera_state(), CameraState::idle);

  host.clock_ms = 1000;
  camera.pan_by_screen_delta({5, 0});
  EXPECT_EQ(camera.camera_state(), CameraState::moving);
  host.clock_ms = 1040;
  camera.pan_by_screen_delta({5, 0});  // restarts the wait
  // 1103 is 63 ms after the second pan at 1040, one short of the wait.
  host.clock_ms = 1103;
  camera.tick(16);
  EXPECT_EQ(camera.camera_state(), CameraState::moving);
  host.clock_ms = 1104;
  camera.tick(16);
  EXPECT_EQ(camera.camera_state(), CameraState::idle);
  // The restarting pan adds no second moving report; the host saw one change each way.
  EXPECT_EQ(host.states, (std::vector<CameraState>{CameraState::moving, CameraState::idle}));

  // A request that changes nothing is not a movement.
  camera.set_camera({camera.camera().x, 0, 1});
  EXPECT_EQ(camera.camera_state(), CameraState::idle);
}

TEST(CameraState, BigPagesRenderAtTheZoomTheMovementStartedWith) {
  FakeCameraHost host;
  CameraController camera{host};
  host.camera_record = {0, 0, 1.5};
  // With the third modifier flag set the wheel zooms, as the later check of a zoom above 1.8
  // shows.
  camera.handle_wheel({{540, 360}, 0, -10, {false, false, true, false}});
  camera.handle_wheel({{540, 360}, 0, -10, {false, false, true, false}});
  EXPECT_GT(camera.zoom_level(), 1.8);
  EXPECT_EQ(camera.efficient_zoom_level(501), 1.5);
  EXPECT_EQ(camera.efficient_zoom_level(500), camera.zoom_level());

  host.clock_ms = 64;
  // 64 ms after the wheel events the state is idle, and the render zoom catches up to the current
  // one.
  camera.update_camera_state();
  EXPECT_EQ(camera.efficient_zoom_level(501), camera.zoom_level());
}

}  // namespace
}  // namespace penvas
