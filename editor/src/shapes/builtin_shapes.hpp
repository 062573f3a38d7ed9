#pragma once

#include "store/json.hpp"

namespace penvas {

class ShapeUtils;

// Installs the shape utils this build has over the defaults.
// `custom_display_values` is the editor option of that name; throws
// std::invalid_argument for a value it cannot use.
void register_builtin_shapes(ShapeUtils& utils, const Json& custom_display_values = Json::object());

}  // namespace penvas
