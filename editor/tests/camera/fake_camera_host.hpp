/*
 * A CameraHost for tests that keeps camera, viewport and preferences in public fields the test
 * sets or reads directly. It counts camera writes, logs camera states in order, and reports as the
 * time whatever the test last put in clock_ms.
 */
#pragma once

#include <vector>

#include "camera/camera_host.hpp"

namespace penvas::testing {

// Records in plain fields and a clock the test moves by hand.
class FakeCameraHost : public CameraHost {
 public:
  Camera camera_record;
  Viewport viewport_record;
  CameraPreferences prefs;
  double clock_ms = 0;
  std::vector<CameraState> states;
  int camera_puts = 0;

  [[nodiscard]] Camera camera() const override { return camera_record; }
  // The immediate flag is ignored, but every store still counts in camera_puts, which tests read
  // to prove that nothing was written.
  void store_camera(const Camera& c, bool /*immediate*/) override {
    camera_record = c;
    ++camera_puts;
  }
  [[nodiscard]] Viewport viewport() const override { return viewport_record; }
  void store_viewport(const Viewport& v) override { viewport_record = v; }
  void store_camera_state(CameraState s) override { states.push_back(s); }
  [[nodiscard]] double now_ms() override { return clock_ms; }
  [[nodiscard]] CameraPreferences preferences() const override { return prefs; }
};

}  // namespace penvas::testing
