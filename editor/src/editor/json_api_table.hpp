#pragma once

// The JavaScript API's method table, filled by one function per concern so
// that each part of the core keeps its own bindings next to nothing else.

#include "penvas/host.hpp"
#include "store/json.hpp"

#include <string>
#include <unordered_map>

namespace penvas {

class Editor;

// Answers the call's result; throws std::exception for a bad call.
using ApiHandler = Json (*)(Editor&, Host&, const Json& args);
using ApiTable = std::unordered_map<std::string, ApiHandler>;

// Records, pages, history, styles, snapshots, preferences (json_api.cpp).
void add_store_handlers(ApiTable& table);
// Shape geometry and drawing (json_api_shapes.cpp).
void add_shape_handlers(ApiTable& table);
// Input events, tools, camera and viewport (json_api_input.cpp).
void add_input_handlers(ApiTable& table);
// Resizing shapes and the selection's handles (json_api_transform.cpp).
void add_transform_handlers(ApiTable& table);
// Exports (json_api_export.cpp).
void add_export_handlers(ApiTable& table);

}  // namespace penvas
