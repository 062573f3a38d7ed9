/*
 * Deletes every shape on the current page and every asset in one transaction kept out of undo,
 * then wipes the history; it also lists the dispatcher root's child tools with their lock flag, in
 * the root's child order.
 */
#include "editor/clear_all.hpp"

#include "editor/editor.hpp"
#include "input/dispatcher.hpp"

namespace penvas {

void clear_all(Editor& editor) {
  if (editor.is_readonly()) return;
  // Run with history ignored, and with the second option set, which the header describes as
  // ignoring shape locks, so locked shapes go too.
  editor.run(
      [&] {
        const auto& page_ids = editor.get_current_page_shape_ids();
        // Copied before deleting, because the deletion changes the page's id set that page_ids
        // refers to.
        const std::vector<std::string> shapes(page_ids.begin(), page_ids.end());
        if (!shapes.empty()) editor.delete_shapes(shapes);
        std::vector<std::string> assets;
        for (const AssetRecord* asset : editor.assets().all()) assets.push_back(asset->id);
        if (!assets.empty()) editor.assets().remove(assets);
      },
      RunOptions{HistoryMode::ignore, true});
  // An undo step recorded before the clearing would put back shapes whose
  // assets are gone.
  editor.clear_history();
}

std::vector<ToolInfo> tool_infos(Editor& editor) {
  std::vector<ToolInfo> tools;
  // Only the root's direct children are listed; tools nested deeper do not appear.
  for (const auto& child : editor.dispatcher().root().children()) {
    tools.push_back({child->id(), child->is_lockable()});
  }
  return tools;
}

}  // namespace penvas
