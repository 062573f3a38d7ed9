/*
 * Input and tool methods of the Editor, most of them forwarding to the input object. Camera,
 * dispatcher and input state come from it, while dispatch, tick and the cancel, complete and
 * interrupt shortcuts hand events to it and return the editor so calls can chain. A tool change
 * goes through the dispatcher and is then announced. The cursor and editing-shape setters write
 * instance or page state only when the value actually changes. set_editing_shape writes the new
 * id, ends the edit on the previous shape and then selects and starts the new one.
 */
#include "editor/editor.hpp"
#include "editor/editor_input.hpp"

namespace penvas {

CameraController& Editor::camera() { return input_->camera(); }
const CameraController& Editor::camera() const { return input_->camera(); }
Dispatcher& Editor::dispatcher() { return input_->dispatcher(); }
const InputState& Editor::inputs() const { return input_->dispatcher().inputs(); }

KeyModifiers Editor::key_modifiers() const {
  const InputState& state = inputs();
  // Built fresh from the input state on each call and returned by value, so later input does not
  // alter a result already taken.
  return {state.shift_key, state.alt_key, state.accel_key()};
}

Editor& Editor::dispatch(Event event) {
  input_->dispatch(std::move(event));
  return *this;
}

Editor& Editor::tick(double elapsed_ms) {
  input_->tick(elapsed_ms);
  return *this;
}

// Each shortcut wraps a named misc event and goes through dispatch, taking the same route as any
// other event.
Editor& Editor::cancel() { return dispatch(MiscEvent{MiscEventName::cancel}); }
Editor& Editor::complete() { return dispatch(MiscEvent{MiscEventName::complete}); }
Editor& Editor::interrupt() { return dispatch(MiscEvent{MiscEventName::interrupt}); }

Editor& Editor::set_current_tool(std::string_view path, const TransitionInfo& info) {
  input_->dispatcher().set_current_tool(path, info);
  // Runs only after the dispatcher has switched, so the announced path is the new one.
  input_->announce_path_change();
  return *this;
}

std::string Editor::get_current_tool_id() const { return input_->dispatcher().current_tool_id(); }

std::string Editor::get_path() const { return input_->dispatcher().path(); }

bool Editor::is_in(std::string_view path) const { return input_->dispatcher().is_in(path); }

Editor& Editor::set_cursor(std::string_view type) {
  const InstanceRecord& instance = get_instance_state();
  // Only the type is compared here; the current rotation is carried into the update so that a type
  // change keeps it.
  if (instance.cursor.type == type) return *this;
  update_instance_state(Json{{"cursor", {{"type", type}, {"rotation", instance.cursor.rotation}}}});
  return *this;
}

Editor& Editor::set_cursor(std::string_view type, double rotation) {
  const InstanceRecord& instance = get_instance_state();
  // The write is skipped only when both type and rotation already match; rotation is compared
  // exactly.
  if (instance.cursor.type == type && instance.cursor.rotation == rotation) return *this;
  update_instance_state(Json{{"cursor", {{"type", type}, {"rotation", rotation}}}});
  return *this;
}

bool Editor::can_edit_shape(const ShapeRecord& shape) const {
  // Readonly editors, locked shapes and shapes under a locked ancestor are refused before the
  // shape's util is asked.
  if (is_readonly() || shape.isLocked || has_locked_ancestor(shape)) return false;
  return shape_utils_.of(shape.type()).can_edit(shape);
}

const std::optional<std::string>& Editor::get_editing_shape_id() const {
  return get_current_page_state().editingShapeId;
}

Editor& Editor::set_editing_shape(const std::optional<std::string>& id) {
  // Copied rather than referenced, because the page state is rewritten below and the old id is
  // still needed afterwards.
  const std::optional<std::string> previous = get_editing_shape_id();
  if (id) {
    const ShapeRecord* shape = get_shape(*id);
    // An id naming a missing or uneditable shape leaves everything unchanged; a null id, which
    // ends editing, skips this check.
    if (shape == nullptr || !can_edit_shape(*shape)) return *this;
  }
  // Checked after validation, so setting the same editable id again does nothing.
  if (previous == id) return *this;
  run(
      [&] {
        // The whole page state is copied, one field changed, and the record put back in one write.
        InstancePageStateRecord next = get_current_page_state();
        next.editingShapeId = id;
        store_.put({next});
      },
      {HistoryMode::ignore, std::nullopt});
  // The edit of the previous shape is over before anything else happens to
  // the page (its util may delete it).
  if (previous) {
    if (const ShapeRecord* old = get_shape(*previous)) {
      // Copied because on_edit_end receives the editor and may change or delete the record the
      // pointer refers to.
      const ShapeRecord copy = *old;
      shape_utils_.of(copy.type()).on_edit_end(*this, copy);
    }
  }
  if (id) {
    if (const ShapeRecord* started = get_shape(*id)) {
      // Selected before on_edit_start, so the util already sees the shape selected.
      select({*id});
      const ShapeRecord copy = *started;
      shape_utils_.of(copy.type()).on_edit_start(*this, copy);
    }
  }
  return *this;
}

}  // namespace penvas
