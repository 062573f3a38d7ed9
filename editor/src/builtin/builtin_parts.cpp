/*
 * Builds the EditorParts that register every built-in shape util and tool, passing the custom
 * display values on to the shapes.
 */
#include "builtin/builtin_parts.hpp"

#include "shapes/builtin_shapes.hpp"
#include "tools/builtin_tools.hpp"

namespace penvas {

EditorParts builtin_parts() {
  return {
      .add_shape_utils = [](ShapeUtils& utils, const Json& custom_display_values) {
        register_builtin_shapes(utils, custom_display_values);
      },
      .add_tools = [](StateNode& root, Editor& editor) { add_builtin_tools(root, editor); },
  };
}

}  // namespace penvas
