/*
 * Applies style and opacity picks to the selected shapes and to the defaults for shapes drawn
 * next, and reports what the style panel shows. Selection work goes through
 * selected_leaf_shape_ids, which expands groups into their leaf shapes, so changes reach the
 * shapes that carry props. choose_style and choose_opacity mark an undo stop, apply the change
 * inside one editor run and call mark_changing_style, which sets isChangingStyle and arms a timer
 * to clear it.
 */
#include "editor/style_ops.hpp"

#include "editor/editor.hpp"
#include "store/style_checks.hpp"
#include "styles/style_choice.hpp"
#include "input/dispatcher.hpp"
#include "input/state_node.hpp"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace penvas {

namespace {

// A string prop by name; styles are all strings.
std::optional<std::string> string_prop(const ShapeProps& props, std::string_view key) {
  // Visits whichever props type the shape has and lets it enumerate its fields; only std::string
  // members are compared with key, so a non-string field of that name gives nullopt.
  std::optional<std::string> out;
  std::visit(
      [&](const auto& p) {
        using P = std::remove_cvref_t<decltype(p)>;
        P::fields(p, [&](const char* name, const auto& member, auto...) {
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::string>) {
            if (key == name) out = member;
          }
        });
      },
      props);
  return out;
}

void collect_leaves(Editor& editor, const std::string& id, std::vector<std::string>& out) {
  const ShapeRecord* shape = editor.get_shape(id);
  if (shape == nullptr) return;
  // Group-like shapes contribute their children in sorted order, at any depth; an id with no shape
  // contributes nothing.
  if (!editor.shape_utils().of(shape->type()).is_group_like(*shape)) {
    out.push_back(id);
    return;
  }
  for (const auto& child : editor.get_sorted_child_ids_for_parent(id)) collect_leaves(editor, child, out);
}

bool has_selection_in_select_tool(Editor& editor) {
  return editor.is_in("select") && !editor.get_selected_shape_ids().empty();
}

void check_opacity(double opacity) {
  if (!std::isfinite(opacity) || opacity < 0 || opacity > 1) {
    throw std::invalid_argument("Expected an opacity from 0 to 1, got " + std::to_string(opacity));
  }
}

// Told of every pick; its listener owns the editor's hold on isChangingStyle.
constexpr std::string_view kStyleChosen = "style-chosen";

// The flag goes back to false a second after the last pick. The listener is
// registered on the first pick and lives as long as the editor; each pick
// arms a timer, and only the one after the last pick finds the hold over.
void mark_changing_style(Editor& editor) {
  // The listener is added only while none exists, so repeated picks share one flag between the
  // listener and its timers.
  if (!editor.events().has_listeners(kStyleChosen)) {
    auto flag = std::make_shared<ChangingStyleFlag>();
    editor.events().on(std::string(kStyleChosen), [&editor, flag](const Json&) {
      flag->mark(editor.host().now_ms());
      static_cast<void>(editor.dispatcher().timers().schedule(flag->until_ms(), [&editor, flag] {
        // A timer firing while the flag still reports a change, or once the instance flag is
        // already false, does nothing.
        if (flag->is_changing(editor.host().now_ms()) || !editor.get_instance_state().isChangingStyle) return;
        editor.update_instance_state(Json{{"isChangingStyle", false}});
      }));
    });
  }
  // Set before emitting, so the flag is already true when the listener arms its timer.
  editor.update_instance_state(Json{{"isChangingStyle", true}});
  editor.events().emit(kStyleChosen, Json::object());
}

}  // namespace

std::vector<std::string> selected_leaf_shape_ids(Editor& editor) {
  std::vector<std::string> out;
  // A copy: the selection lives in a record that updates replace.
  const std::vector<std::string> selected = editor.get_selected_shape_ids();
  for (const auto& id : selected) collect_leaves(editor, id, out);
  return out;
}

void set_style_for_selected_shapes(Editor& editor, style::Property property, std::string_view value) {
  if (!style::is_valid_value(property, value)) {
    throw std::invalid_argument(style::expected_values_message(property, "\"" + std::string(value) + "\""));
  }
  std::vector<ShapePartial> partials;
  std::vector<std::string> changed;
  // Skips leaf shapes whose type has no prop for this style and those already holding the value.
  for (const auto& id : selected_leaf_shape_ids(editor)) {
    const ShapeRecord* shape = editor.get_shape(id);
    const auto key = style::prop_key_in(editor.shape_utils().of(shape->type()).get_style_props(), property);
    if (!key || string_prop(shape->props, *key) == value) continue;
    ShapePartial partial;
    partial.id = id;
    partial.type = std::string(shape->type());
    partial.props[std::string(*key)] = std::string(value);
    partials.push_back(std::move(partial));
    changed.push_back(id);
  }
  // Nothing to change means no run and no recorded update.
  if (partials.empty()) return;
  editor.run([&] {
    editor.update_shapes(partials);
    // A bigger or smaller stroke may no longer overlap its frame, or now
    // overlap another one.
    if (property == style::Property::size) editor.recheck_frame_membership(changed);
  });
}

void set_opacity_for_selected_shapes(Editor& editor, double opacity) {
  check_opacity(opacity);
  std::vector<ShapePartial> partials;
  for (const auto& id : selected_leaf_shape_ids(editor)) {
    const ShapeRecord* shape = editor.get_shape(id);
    // Exact comparison: only shapes already at this opacity are skipped.
    if (shape->opacity == opacity) continue;
    ShapePartial partial;
    partial.id = id;
    partial.type = std::string(shape->type());
    partial.opacity = opacity;
    partials.push_back(std::move(partial));
  }
  if (!partials.empty()) editor.update_shapes(partials);
}

SharedStyles get_shared_styles(Editor& editor) {
  // Selection values are read only with the select tool active and something selected.
  if (has_selection_in_select_tool(editor)) {
    SharedStyles out;
    for (const auto& id : selected_leaf_shape_ids(editor)) {
      const ShapeRecord* shape = editor.get_shape(id);
      for (const auto& prop : editor.shape_utils().of(shape->type()).get_style_props()) {
        if (auto value = string_prop(shape->props, prop.key)) out.add(prop.property, *value);
      }
    }
    return out;
  }
  const StateNode* tool = editor.dispatcher().current_tool();
  if (tool == nullptr || tool->shape_type().empty()) return {};
  SharedStyles out;
  for (const auto& prop : editor.shape_utils().of(tool->shape_type()).get_style_props()) {
    out.add(prop.property, editor.get_style_for_next_shape(style::id_of(prop.property)));
  }
  return out;
}

SharedOpacity get_shared_opacity(Editor& editor) {
  const double next = editor.get_instance_state().opacityForNextShape;
  // Without a selection in the select tool the opacity list is empty, and the next-shape opacity
  // alone is passed.
  if (!has_selection_in_select_tool(editor)) return shared_opacity({}, next);
  std::vector<double> opacities;
  for (const auto& id : selected_leaf_shape_ids(editor)) opacities.push_back(editor.get_shape(id)->opacity);
  return shared_opacity(opacities, next);
}

ColorMode get_color_mode(Editor& editor) { return editor.user_preferences().color_mode(); }

void set_color_mode(Editor& editor, ColorScheme scheme) {
  editor.user_preferences().update(Json{{"colorScheme", std::string(to_string(scheme))}});
}

void choose_style(Editor& editor, style::Property property, std::string_view value, bool accelerator_held) {
  // Validated before the undo mark, so a bad value changes nothing.
  if (!style::is_valid_value(property, value)) {
    throw std::invalid_argument(style::expected_values_message(property, "\"" + std::string(value) + "\""));
  }
  // style_choice_targets decides, from the tool, the selection and the accelerator, whether the
  // selection, the next-shape styles or both receive the value.
  const auto targets = style_choice_targets(editor.is_in("select"), !editor.get_selected_shape_ids().empty(),
                                            accelerator_held);
  // The stopping point comes before the run, so one undo returns to the state before this pick.
  editor.mark_history_stopping_point("set style " + std::string(style::id_of(property)));
  editor.run([&] {
    if (targets.selection) set_style_for_selected_shapes(editor, property, value);
    if (targets.next_shapes) editor.set_style_for_next_shapes(style::id_of(property), std::string(value));
    mark_changing_style(editor);
  });
}

void choose_opacity(Editor& editor, double opacity, bool accelerator_held) {
  check_opacity(opacity);
  const auto targets = style_choice_targets(editor.is_in("select"), !editor.get_selected_shape_ids().empty(),
                                            accelerator_held);
  editor.mark_history_stopping_point("set opacity");
  editor.run([&] {
    if (targets.selection) set_opacity_for_selected_shapes(editor, opacity);
    if (targets.next_shapes) editor.set_opacity_for_next_shapes(opacity);
    mark_changing_style(editor);
  });
}

}  // namespace penvas
