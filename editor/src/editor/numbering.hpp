#pragma once

// Keeps the numbers of self-numbering shapes (ShapeUtil::is_numbered_on_page)
// in step with the shapes on each page, whatever created or removed them.

namespace penvas {

class Editor;

// Registers the side effects that renumber a type's shapes on every page
// after one of them is created, deleted or reparented.
void keep_shapes_numbered(Editor& editor);

}  // namespace penvas
