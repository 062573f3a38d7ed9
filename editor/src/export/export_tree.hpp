#pragma once

// The editor's pages as the rendering list walks them: one ExportNode per
// shape, children in stacking order, with what the walk needs to know about
// opacity, clipping and containers taken from the store and the shape utils.

#include <vector>

#include "export/rendering_list.hpp"

namespace penvas {

class Editor;

// Every page in page order, each page's shapes depth first by index key.
[[nodiscard]] std::vector<ExportPage> export_pages(Editor& editor);

}  // namespace penvas
