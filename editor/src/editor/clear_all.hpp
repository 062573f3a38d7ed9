#pragma once

#include <string>
#include <vector>

namespace penvas {

class Editor;

// Empties the current page and the document's assets in one transaction
// that ignores shape locks and stays out of the undo history, then forgets
// the history: nothing before the clearing can be brought back, and no undo
// step is left that names records that are gone. Does nothing in read-only
// mode.
void clear_all(Editor& editor);

// A tool the editor has, as the user interface lists it.
struct ToolInfo {
  std::string id;
  // Whether the tool may stay current after it made a shape (tool lock).
  bool lockable = false;
};

// The editor's tools in the order they were added.
[[nodiscard]] std::vector<ToolInfo> tool_infos(Editor& editor);

}  // namespace penvas
