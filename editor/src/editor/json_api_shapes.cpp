#include "editor/json_api_table.hpp"

namespace penvas {

void add_shape_handlers(ApiTable&) {}

}  // namespace penvas
