/*
 * Tests for CameraController's zoom commands: fitting a page box, stepping the zoom ladder about a
 * point, resetting, the cleaning and limits of set_camera, locking, and the selection helpers. The
 * numbers assume the host's default viewport of 1080 × 720 at camera 0, 0, zoom 1. They also
 * assume zoom limits of 0.05 and 8, and a fit inset of 128 px by default, split evenly between
 * both sides of the limiting axis.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "camera/camera_controller.hpp"
#include "camera/conversions.hpp"
#include "fake_camera_host.hpp"

namespace penvas {
namespace {

using testing::FakeCameraHost;

class CameraZoomTest : public ::testing::Test {
 protected:
  FakeCameraHost host;
  CameraController camera{host};
};

TEST_F(CameraZoomTest, ZoomToBoundsCentresTheBoxWithTheInsetOnTheLimitingAxis) {
  const PageBox box{-100, 40, 1600, 900};
  FitOptions fit;
  fit.inset = 48;
  // The inset is the whole margin on the limiting axis, so each side gets 48 / 2 = 24.
  camera.zoom_to_bounds(box, fit);

  const Camera c = camera.camera();
  // Width limits: (1080 - 48) / 1600 = 0.645 < (720 - 48) / 900.
  EXPECT_DOUBLE_EQ(c.z, 0.645);
  const ViewportPoint top_left = page_to_viewport({box.x, box.y}, c);
  const ViewportPoint bottom_right = page_to_viewport({box.max_x(), box.max_y()}, c);
  EXPECT_NEAR(top_left.x, 24, 1e-9);
  EXPECT_NEAR(1080 - bottom_right.x, 24, 1e-9);
  // On the other axis the box is centred: 900 × 0.645 = 580.5 tall leaves (720 − 580.5) / 2 =
  // 69.75 above and below.
  EXPECT_NEAR(top_left.y, (720 - 900 * 0.645) / 2, 1e-9);
  EXPECT_NEAR(720 - bottom_right.y, (720 - 900 * 0.645) / 2, 1e-9);
}

struct FitCase {
  const char* name;
  PageBox box;
  FitOptions fit;
  double zoom;
};

// Lets gtest name a failing case by its name field.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class CameraFitTest : public ::testing::TestWithParam<FitCase> {};

// Each case builds its own host and controller, since this parameterised fixture has none.
TEST_P(CameraFitTest, ZoomAndCentre) {
  FakeCameraHost host;
  CameraController camera{host};
  const FitCase& c = GetParam();
  camera.zoom_to_bounds(c.box, c.fit);
  EXPECT_DOUBLE_EQ(camera.zoom_level(), c.zoom) << c.name;
  const PagePoint centre = camera.viewport_page_bounds().center();
  EXPECT_NEAR(centre.x, c.box.center().x, 1e-9) << c.name;
  EXPECT_NEAR(centre.y, c.box.center().y, 1e-9) << c.name;
}

// The fit zoom is the smaller of (1080 − inset) / w and (720 − inset) / h, capped by the target
// zoom and the limits. For example, 100 × 100 would fit at 5.92, but its target caps it at 1. A
// zero height sets no limit, so the 952-long line fits at 952 / 952 = 1 and a point goes to 8.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraFitTest,
    ::testing::Values(
        // Default inset: min(128, 0.28 * 1080) = 128; height limits (592 / 296).
        FitCase{"default inset", {0, 0, 100, 296}, {}, 2},
        FitCase{"tiny box stops at 8", {10, 10, 4, 3}, {}, 8},
        FitCase{"huge box stops at 0.05", {0, 0, 1e6, 1e6}, {}, 0.05},
        FitCase{"target zoom caps", {0, 0, 100, 100}, {std::nullopt, 1}, 1},
        FitCase{"a line fits by its length", {0, 0, 952, 0}, {}, 1},
        FitCase{"a point is shown at the limit", {5, 5, 0, 0}, {}, 8}),
    [](const auto& param_info) {
      // gtest parameter names allow only letters, digits and underscores, so other characters
      // become _. The unsigned char cast keeps isalnum defined for bytes above 127.
      std::string n = param_info.param.name;
      for (char& ch : n) {
        if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
      }
      return n;
    });

TEST_F(CameraZoomTest, NonFiniteBoundsLeaveTheCameraAlone) {
  // A NaN width stops the fit before anything is written.
  camera.zoom_to_bounds({0, 0, std::nan(""), 10});
  EXPECT_EQ(camera.camera(), (Camera{0, 0, 1}));
}

TEST_F(CameraZoomTest, ZoomInAndOutAboutAPointKeepItsPagePoint) {
  const ViewportPoint pointer{200, 100};
  const PagePoint under = viewport_to_page(pointer, camera.camera());
  camera.zoom_in(pointer);
  // From 1 the zoom steps to the next rung, 2, and two steps out go 2 → 1 → 0.5, each keeping the
  // page point under the pointer exactly.
  EXPECT_EQ(camera.zoom_level(), 2);
  EXPECT_EQ(viewport_to_page(pointer, camera.camera()), under);
  camera.zoom_out(pointer);
  camera.zoom_out(pointer);
  EXPECT_EQ(camera.zoom_level(), 0.5);
  EXPECT_EQ(viewport_to_page(pointer, camera.camera()), under);
}

TEST_F(CameraZoomTest, ZoomInAtTheTopAndOutAtTheBottomStay) {
  host.camera_record = {0, 0, 8};
  // At the ladder's ends the zoom stays at 8 or 0.05.
  camera.zoom_in();
  EXPECT_EQ(camera.zoom_level(), 8);
  host.camera_record = {0, 0, 0.05};
  camera.zoom_out();
  EXPECT_EQ(camera.zoom_level(), 0.05);
}

TEST_F(CameraZoomTest, ResetZoomAboutTheCentreKeepsTheCentre) {
  host.camera_record = {-300, -200, 2.5};
  const PagePoint centre = camera.viewport_page_bounds().center();
  camera.reset_zoom();
  EXPECT_EQ(camera.zoom_level(), 1);
  EXPECT_NEAR(camera.viewport_page_bounds().center().x, centre.x, 1e-9);
  EXPECT_NEAR(camera.viewport_page_bounds().center().y, centre.y, 1e-9);
}

TEST_F(CameraZoomTest, SetCameraSanitisesAndClampsAboutTheCentre) {
  camera.set_camera({std::nan(""), 30, std::nan("")});
  // A NaN x falls back to 0 and a NaN zoom to 1, while the finite y of 30 is kept.
  EXPECT_EQ(camera.camera(), (Camera{0, 30, 1}));

  // Out of limits: the requested position is dropped, the centre is kept.
  const PagePoint centre = camera.viewport_page_bounds().center();
  // Zoom 50 passes 8, so it clamps to 8 and the camera is placed to keep the old centre, ignoring
  // 999, 999.
  camera.set_camera({999, 999, 50});
  EXPECT_EQ(camera.zoom_level(), 8);
  EXPECT_NEAR(camera.viewport_page_bounds().center().x, centre.x, 1e-9);
  EXPECT_NEAR(camera.viewport_page_bounds().center().y, centre.y, 1e-9);

  CameraMoveOptions forced;
  forced.force = true;
  camera.set_camera({1, 2, 50}, forced);
  // force skips the zoom limits, so 50 is taken as given.
  EXPECT_EQ(camera.camera(), (Camera{1, 2, 50}));
  // Even forced, a zoom of 0 would make every conversion divide by zero.
  camera.set_camera({3, 4, 0}, forced);
  // The position 3, 4 is taken, but the zero zoom is not, so the previous 50 stays.
  EXPECT_EQ(camera.camera(), (Camera{3, 4, 50}));
}

TEST_F(CameraZoomTest, ALockedCameraRefusesUnlessForced) {
  CameraOptions options;
  options.is_locked = true;
  camera.set_options(options);
  camera.set_camera({10, 10});
  camera.zoom_in();
  camera.zoom_to_bounds({0, 0, 10, 10});
  camera.center_on_point({500, 500});
  EXPECT_TRUE(camera.handle_wheel({{5, 5}, 0, 40, {}}));
  camera.pan_by_screen_delta({30, 30});
  // Every path tried leaves the camera where it started and writes nothing, even though the wheel
  // still reports itself taken.
  EXPECT_EQ(camera.camera(), (Camera{0, 0, 1}));
  EXPECT_EQ(host.camera_puts, 0);

  CameraMoveOptions forced;
  forced.force = true;
  // force passes the lock, stepping the zoom from 1 to 2.
  camera.zoom_in(std::nullopt, forced);
  EXPECT_EQ(camera.zoom_level(), 2);
}

TEST_F(CameraZoomTest, ZoomToSelectionFitsAtHundredPercentAndOtherwiseStopsThere) {
  const PageBox small{0, 0, 100, 50};
  host.camera_record = {0, 0, 0.5};
  camera.zoom_to_selection(small);
  // From 0.5, the first call stops at 100 %. The second, already at 1, fits the box, which would
  // need 9.52, so it stops at the limit of 8.
  EXPECT_EQ(camera.zoom_level(), 1);
  camera.zoom_to_selection(small);
  EXPECT_EQ(camera.zoom_level(), 8);  // (1080 - 128) / 100 is past the limit.
  // With no selection the zoom is left as it is.
  camera.zoom_to_selection(std::nullopt);
  EXPECT_EQ(camera.zoom_level(), 8);
}

TEST_F(CameraZoomTest, ZoomToFitWithoutShapesDoesNothing) {
  camera.zoom_to_fit(std::nullopt);
  EXPECT_EQ(host.camera_puts, 0);
}

TEST_F(CameraZoomTest, OffscreenSelectionComesIntoViewAndAVisibleOneStays) {
  // A box already inside the 1080 × 720 view causes no camera write.
  camera.zoom_to_selection_if_offscreen(PageBox{100, 100, 50, 50});
  EXPECT_EQ(host.camera_puts, 0);

  const PageBox far_right{2000, 300, 100, 100};
  camera.zoom_to_selection_if_offscreen(far_right);
  EXPECT_TRUE(contains(camera.viewport_page_bounds(), far_right));
}

TEST_F(CameraZoomTest, CenterOnPoint) {
  host.camera_record = {0, 0, 2};
  camera.center_on_point({100, 100});
  // At zoom 2 the viewport spans 540 × 360 page units, so centring on 100, 100 puts the camera at
  // half that span minus the point: 270 − 100 = 170 and 180 − 100 = 80.
  EXPECT_EQ(camera.camera(), (Camera{-(100 - 270), -(100 - 180), 2}));
}

}  // namespace
}  // namespace penvas
