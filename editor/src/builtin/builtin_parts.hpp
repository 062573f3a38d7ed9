#pragma once

#include "editor/editor_parts.hpp"

namespace penvas {

// Every shape type and tool this build has: what the page's editor, the
// tests and the benchmarks are built with.
[[nodiscard]] EditorParts builtin_parts();

}  // namespace penvas
