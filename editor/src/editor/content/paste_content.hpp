#pragma once

#include "editor/content/content.hpp"
#include "geometry/spaces.hpp"

#include <optional>
#include <string>
#include <vector>

namespace penvas {

class Editor;

// What a paste of content does: an undo mark "paste", the content's roots
// unlocked, put at the point (or where put_content_onto_current_page
// places them without one) and selected; when the pasted shapes cover the
// previous selection, the style-change flag is on for a moment so the
// selection does not flash. Answers the ids of the pasted roots.
std::vector<std::string> paste_content(Editor& editor, Content content, std::optional<PagePoint> point);

}  // namespace penvas
