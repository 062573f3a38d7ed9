#include "shapes/builtin_shapes.hpp"

#include "editor/shape_behaviour.hpp"

namespace penvas {

void register_builtin_shapes(ShapeBehaviours& /*behaviours*/) {}

}  // namespace penvas
