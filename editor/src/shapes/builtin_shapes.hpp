#pragma once

namespace penvas {

class ShapeBehaviours;

// Installs the shape utils this build has over the defaults.
void register_builtin_shapes(ShapeBehaviours& behaviours);

}  // namespace penvas
