#pragma once

#include "store/json.hpp"

#include <functional>

namespace penvas {

class Editor;
class ShapeUtils;
class StateNode;

// The shape types and tools an editor works with. The editor knows none of
// them by name: whoever builds it decides (builtin/builtin_parts.hpp gives
// everything this build has).
struct EditorParts {
  // Installs shape utils over the defaults; the second argument is the
  // editor's custom display values option. Throws std::invalid_argument for
  // options it cannot use.
  std::function<void(ShapeUtils&, const Json&)> add_shape_utils;
  // Adds the tools below the root state.
  std::function<void(StateNode&, Editor&)> add_tools;
};

}  // namespace penvas
