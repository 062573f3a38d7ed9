#include "editor/json_api_table.hpp"

namespace penvas {

void add_input_handlers(ApiTable&) {}

}  // namespace penvas
