#pragma once

#include "input/state_node.hpp"

namespace penvas {

class Editor;

// Adds select, hand, draw and text below the root.
void add_builtin_tools(StateNode& root, Editor& editor);

}  // namespace penvas
