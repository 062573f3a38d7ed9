#pragma once

// Style changes on the selection and for the shapes drawn next, and what the
// style panel shows. Free functions over the editor: they only use its public
// operations, so they stay out of the Editor class itself.

#include "styles/color_mode.hpp"
#include "styles/shared_styles.hpp"
#include "styles/style_values.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace penvas {

class Editor;

// The selected shapes with every group walked into, at any depth: the shapes
// a style or opacity change reaches.
[[nodiscard]] std::vector<std::string> selected_leaf_shape_ids(Editor& editor);

// Sets the style's prop on every selected leaf shape whose type has the style
// (an ordinary, recorded update); a size change re-checks frame membership,
// since the shapes' bounds change with it. Throws std::invalid_argument for a
// value the style does not allow.
void set_style_for_selected_shapes(Editor& editor, style::Property property, std::string_view value);
// Throws std::invalid_argument unless 0 <= opacity <= 1.
void set_opacity_for_selected_shapes(Editor& editor, double opacity);

// With the select tool and a selection: what the selected leaf shapes share.
// Otherwise the next-shape styles of the shape type the current tool creates;
// otherwise nothing.
[[nodiscard]] SharedStyles get_shared_styles(Editor& editor);
[[nodiscard]] SharedOpacity get_shared_opacity(Editor& editor);

[[nodiscard]] ColorMode get_color_mode(Editor& editor);
// Stores the scheme as the user's preference.
void set_color_mode(Editor& editor, ColorScheme scheme);

// A pick in the style panel, in one transaction after an undo mark: the
// selection gets it when the select tool is active, the next shapes unless
// shapes are selected and Ctrl is held; the instance reports a style change
// until a second after the last pick. Throws std::invalid_argument for a
// value the style does not allow.
void choose_style(Editor& editor, style::Property property, std::string_view value, bool accelerator_held);
void choose_opacity(Editor& editor, double opacity, bool accelerator_held);

}  // namespace penvas
