#pragma once

// The editor's camera and input dispatcher, and the two adapters that let
// them read and write the editor's records: the camera lives in the current
// page's camera record and the instance record (viewport, cameraState), the
// dispatcher's instance flags (pen mode, tool lock, cursor) in the instance
// record too. Owned by the Editor; everything runs on the editor's thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "camera/camera_controller.hpp"
#include "camera/camera_host.hpp"
#include "input/dispatch_port.hpp"
#include "input/dispatcher.hpp"

namespace penvas {

class Editor;

class EditorCameraHost final : public CameraHost {
 public:
  explicit EditorCameraHost(Editor& editor) : editor_(editor) {}
  [[nodiscard]] Camera camera() const override;
  void store_camera(const Camera& camera, bool immediate) override;
  [[nodiscard]] Viewport viewport() const override;
  void store_viewport(const Viewport& viewport) override;
  void store_camera_state(CameraState state) override;
  [[nodiscard]] double now_ms() override;
  [[nodiscard]] CameraPreferences preferences() const override;

 private:
  Editor& editor_;
};

class EditorDispatchPort final : public DispatchPort {
 public:
  explicit EditorDispatchPort(Editor& editor) : editor_(editor) {}
  [[nodiscard]] double now_ms() override;
  [[nodiscard]] PagePoint screen_to_page(ScreenPoint point) override;
  [[nodiscard]] double zoom() override;
  [[nodiscard]] bool is_coarse_pointer() override;
  [[nodiscard]] bool is_pen_mode() override;
  void set_pen_mode(bool on) override;
  [[nodiscard]] bool is_crashed() override;
  [[nodiscard]] bool is_tool_locked() override;
  [[nodiscard]] std::string cursor() override;
  void set_cursor(std::string_view type) override;
  void pan_by_screen(ScreenVector delta) override;
  void stop_camera_animation() override;
  void slide_camera(ScreenVector direction, double speed) override;
  void step_viewport(int columns, int rows, double duration_ms) override;
  void handle_wheel(const WheelEvent& event) override;
  void handle_pinch(const PinchEvent& event) override;
  void close_menus() override;
  void after_tick(double elapsed_ms) override;

 private:
  Editor& editor_;
};

class EditorInput {
 public:
  explicit EditorInput(Editor& editor);
  EditorInput(const EditorInput&) = delete;
  EditorInput& operator=(const EditorInput&) = delete;

  [[nodiscard]] CameraController& camera() { return camera_; }
  [[nodiscard]] const CameraController& camera() const { return camera_; }
  [[nodiscard]] Dispatcher& dispatcher() { return dispatcher_; }
  [[nodiscard]] const Dispatcher& dispatcher() const { return dispatcher_; }

  // Adds the tools the editor was given and enters `initial_tool`.
  void start(const std::function<void(StateNode&, Editor&)>& add_tools, const std::string& initial_tool);
  void dispatch(Event event);
  void tick(double elapsed_ms);
  // After the camera record changed: the pointer now rests over another page
  // point, which the tools hear about as a move.
  void camera_changed(bool immediate);
  // Emits "tool" when the active path differs from the last one announced.
  void announce_path_change();

 private:
  Editor& editor_;
  EditorCameraHost camera_host_;
  EditorDispatchPort port_;
  CameraController camera_;
  Dispatcher dispatcher_;
  bool started_ = false;
  // Whether a pointer has ever reached the canvas: before that there is no
  // pointer position to keep up to date.
  bool pointer_seen_ = false;
  std::uint64_t announced_revision_ = 0;
  std::string announced_path_;
};

}  // namespace penvas
