#pragma once

// The page box around every shape on the current page, for zooming to fit.

#include "camera/page_box.hpp"

#include <optional>

namespace penvas {

class Editor;

// Nothing when the page has no shapes with bounds.
[[nodiscard]] std::optional<PageBox> current_page_content_bounds(Editor& editor);

}  // namespace penvas
