/*
 * Adapters that let the camera controller and the input dispatcher read and write editor state,
 * and the object that owns both. Camera position is kept per page in a camera record. Viewport,
 * camera state, pen mode, menus and cursor are kept in the instance record. Writes go through
 * Editor::run or update_instance_state with the history ignored. EditorInput builds the camera
 * host, port, camera and dispatcher in that order, so each is built after what it uses. It
 * forwards dispatch and tick, then checks whether the tool path changed. A camera write also comes
 * back here as a synthetic pointer move.
 */
#include "editor/editor_input.hpp"

#include <cmath>

#include "editor/editor.hpp"

namespace penvas {

namespace {

// Camera writes run with history ignored, so undo and redo never move the view.
const RunOptions kOutsideHistory{HistoryMode::ignore, std::nullopt};

// Built again on each call from the current page, so after a page switch every read and write goes
// to that page's camera.
std::string camera_record_id(const Editor& editor) { return "camera:" + editor.get_current_page_id(); }

}  // namespace

// ---- camera host -------------------------------------------------------------

Camera EditorCameraHost::camera() const {
  const auto* record = editor_.store().get_as<CameraRecord>(camera_record_id(editor_));
  // A page with no camera record yet reads as a default-constructed Camera.
  if (record == nullptr) return {};
  return {record->x, record->y, record->z};
}

void EditorCameraHost::store_camera(const Camera& camera, bool immediate) {
  editor_.run(
      [&] {
        CameraRecord record;
        // Starting from the stored record keeps its fields other than x, y and z. A missing record
        // starts from a default CameraRecord.
        if (const auto* current = editor_.store().get_as<CameraRecord>(camera_record_id(editor_))) record = *current;
        record.id = camera_record_id(editor_);
        record.x = camera.x;
        record.y = camera.y;
        record.z = camera.z;
        editor_.store().put({record});
      },
      kOutsideHistory);
  // This runs after the write, so the derived pointer move sees the new camera. While the editor
  // is being built input() is null, and camera writes then skip it.
  if (auto* input = editor_.input()) input->camera_changed(immediate);
}

Viewport EditorCameraHost::viewport() const {
  const InstanceRecord& instance = editor_.get_instance_state();
  Viewport viewport;
  viewport.bounds = {instance.screenBounds.x, instance.screenBounds.y, instance.screenBounds.w,
                     instance.screenBounds.h};
  // Insets are read only when exactly four values are stored, in the top, right, bottom, left
  // order store_viewport writes. Otherwise the default insets stay.
  if (instance.insets.size() == 4) {
    viewport.insets = {instance.insets[0], instance.insets[1], instance.insets[2], instance.insets[3]};
  }
  return viewport;
}

void EditorCameraHost::store_viewport(const Viewport& viewport) {
  const ViewportInsets& i = viewport.insets;
  editor_.update_instance_state(Json{
      {"screenBounds", {{"x", viewport.bounds.x}, {"y", viewport.bounds.y}, {"w", viewport.bounds.w},
                        {"h", viewport.bounds.h}}},
      {"insets", {i.top, i.right, i.bottom, i.left}},
  });
}

void EditorCameraHost::store_camera_state(CameraState state) {
  const char* name = state == CameraState::moving ? "moving" : "idle";
  // An unchanged state returns before update_instance_state, so no transaction or record write
  // happens.
  if (editor_.get_instance_state().cameraState == name) return;
  editor_.update_instance_state(Json{{"cameraState", name}});
}

double EditorCameraHost::now_ms() { return editor_.host().now_ms(); }

CameraPreferences EditorCameraHost::preferences() const {
  const EffectivePreferences prefs = editor_.user_preferences().effective();
  CameraPreferences out;
  out.animation_speed = prefs.animation_speed;
  out.edge_scroll_speed = prefs.edge_scroll_speed;
  out.input_mode = prefs.input_mode;
  out.is_zoom_direction_inverted = prefs.is_zoom_direction_inverted;
  return out;
}

// ---- dispatch port -----------------------------------------------------------

double EditorDispatchPort::now_ms() { return editor_.host().now_ms(); }

PagePoint EditorDispatchPort::screen_to_page(ScreenPoint point) {
  // The pressure rides along: the tools read it from the page point.
  PagePoint page = editor_.camera().screen_to_page(point);
  page.z = point.z;
  return page;
}

double EditorDispatchPort::zoom() { return editor_.camera().zoom_level(); }

bool EditorDispatchPort::is_coarse_pointer() { return editor_.get_instance_state().isCoarsePointer; }

bool EditorDispatchPort::is_pen_mode() { return editor_.get_instance_state().isPenMode; }

void EditorDispatchPort::set_pen_mode(bool on) {
  // Writes only on a real change, like store_camera_state.
  if (editor_.get_instance_state().isPenMode != on) editor_.update_instance_state(Json{{"isPenMode", on}});
}

bool EditorDispatchPort::is_crashed() { return editor_.is_crashed(); }

bool EditorDispatchPort::is_tool_locked() { return editor_.get_instance_state().isToolLocked; }

std::string EditorDispatchPort::cursor() { return editor_.get_instance_state().cursor.type; }

void EditorDispatchPort::set_cursor(std::string_view type) { editor_.set_cursor(type); }

void EditorDispatchPort::pan_by_screen(ScreenVector delta) { editor_.camera().pan_by_screen_delta(delta); }

void EditorDispatchPort::stop_camera_animation() { editor_.camera().stop_camera_animation(); }

void EditorDispatchPort::slide_camera(ScreenVector direction, double speed) {
  SlideOptions options;
  options.direction = direction;
  options.speed = speed;
  editor_.camera().slide_camera(options);
}

void EditorDispatchPort::step_viewport(int columns, int rows, double /*duration_ms*/) {
  // The camera's step always takes the user-action animation.
  CameraController& camera = editor_.camera();
  // Only the sign of each count matters: columns = 3, rows = -2 gives one step right and one step
  // up.
  if (columns < 0) camera.pan_viewport_step(PanDirection::left);
  if (columns > 0) camera.pan_viewport_step(PanDirection::right);
  if (rows < 0) camera.pan_viewport_step(PanDirection::up);
  if (rows > 0) camera.pan_viewport_step(PanDirection::down);
}

void EditorDispatchPort::handle_wheel(const WheelEvent& event) {
  WheelInput input;
  input.point = event.point;
  input.delta_x = event.delta.x;
  input.delta_y = event.delta.y;
  input.modifiers = {event.modifiers.shift, event.modifiers.alt, event.modifiers.ctrl, event.modifiers.meta};
  // The host forwards only the wheel events that reach the focused canvas,
  // and no shape of this editor scrolls while being edited.
  const WheelContext context;
  editor_.camera().handle_wheel(input, context);
}

void EditorDispatchPort::handle_pinch(const PinchEvent& event) {
  CameraController& camera = editor_.camera();
  // The point's z, when above zero, goes in as the input's second value. Zero or less falls back
  // to 1.
  const PinchInput input{event.point, event.point.z > 0 ? event.point.z : 1, 0};
  switch (event.name) {
    case PinchEventName::pinch_start: camera.pinch_start(PinchKind::trackpad, input); break;
    case PinchEventName::pinch:
      // An update that arrives without a pinch in progress starts one first, so pinch_update
      // always has a gesture.
      if (!camera.is_pinching()) camera.pinch_start(PinchKind::trackpad, input);
      camera.pinch_update(input);
      break;
    case PinchEventName::pinch_end: camera.pinch_end(); break;
  }
}

void EditorDispatchPort::close_menus() {
  // Writes only when menus are open, so an empty list is not written again.
  if (!editor_.get_instance_state().openMenus.empty()) editor_.update_instance_state(Json{{"openMenus", Json::array()}});
}

void EditorDispatchPort::after_tick(double /*elapsed_ms*/) {}

// ---- input -------------------------------------------------------------------

EditorInput::EditorInput(Editor& editor)
    : editor_(editor), camera_host_(editor), port_(editor), camera_(camera_host_), dispatcher_(port_) {}

void EditorInput::start(const std::function<void(StateNode&, Editor&)>& add_tools, const std::string& initial_tool) {
  // Tools are added before the dispatcher starts, so initial_tool can name any of them. An empty
  // add_tools adds nothing.
  if (add_tools) add_tools(dispatcher_.root(), editor_);
  dispatcher_.start(initial_tool);
  started_ = true;
  // The starting path counts as already announced, so entering the initial tool emits no "tool"
  // event.
  announced_revision_ = dispatcher_.path_revision();
  announced_path_ = dispatcher_.path();
}

void EditorInput::dispatch(Event event) {
  if (std::holds_alternative<PointerEvent>(event)) pointer_seen_ = true;
  dispatcher_.dispatch(std::move(event));
  announce_path_change();
}

void EditorInput::tick(double elapsed_ms) {
  // After a crash the camera animation and the tools' tick both stop.
  if (editor_.is_crashed()) return;
  // The camera steps first, so queued input in this frame converts points with the camera's new
  // position.
  camera_.tick(elapsed_ms);
  dispatcher_.tick(elapsed_ms);
  announce_path_change();
}

void EditorInput::camera_changed(bool immediate) {
  // There is no pointer position to refresh before start or before any pointer event.
  if (!started_ || !pointer_seen_ || editor_.is_crashed()) return;
  const InputState& inputs = dispatcher_.inputs();
  const PagePoint now_under = camera_.screen_to_page(inputs.current_screen_point);
  // If the same page point (within 1e-9 on both axes) is still under the pointer, no move is sent.
  if (std::abs(now_under.x - inputs.current_page_point.x) < 1e-9 &&
      std::abs(now_under.y - inputs.current_page_point.y) < 1e-9) {
    return;
  }
  PointerEvent move;
  move.name = PointerEventName::pointer_move;
  move.point = inputs.current_screen_point;
  // Only is_pen is kept, so every non-pen pointer is sent again as a mouse.
  move.pointer_type = inputs.is_pen ? PointerType::pen : PointerType::mouse;
  move.modifiers = inputs.modifiers();
  // With immediate the tools see the move at once; otherwise it is queued like other pointer moves
  // until the next tick.
  if (immediate) {
    dispatcher_.dispatch_immediately(std::move(move));
  } else {
    dispatcher_.dispatch(std::move(move));
  }
}

void EditorInput::announce_path_change() {
  // If the revision is unchanged, this returns without building the path string.
  if (!started_ || dispatcher_.path_revision() == announced_revision_) return;
  announced_revision_ = dispatcher_.path_revision();
  std::string path = dispatcher_.path();
  // The revision can change while the path ends up the same, for example when a state is left and
  // then entered again. The revision is then recorded but nothing is emitted.
  if (path == announced_path_) return;
  announced_path_ = std::move(path);
  editor_.events().emit("tool", Json{{"id", dispatcher_.current_tool_id()}, {"path", announced_path_}});
}

}  // namespace penvas
