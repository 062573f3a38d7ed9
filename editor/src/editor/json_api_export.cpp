#include "editor/json_api_table.hpp"

namespace penvas {

void add_export_handlers(ApiTable&) {}

}  // namespace penvas
