/*
 * Performs a paste. It takes the selection's page box, unlocks and puts the content with selection
 * on, then takes the pasted roots' box. When the two boxes overlap, it turns on isChangingStyle
 * and schedules a timer to turn it off kChangingStyleMs later.
 */
#include "editor/content/paste_content.hpp"

#include "editor/content/content_bounds.hpp"
#include "editor/content/put_content.hpp"
#include "editor/editor.hpp"
#include "input/dispatcher.hpp"

#include <unordered_set>

namespace penvas {

namespace {

// How long the style-change flag hides the selection after a paste over it.
constexpr double kChangingStyleMs = 150;

}  // namespace

std::vector<std::string> paste_content(Editor& editor, Content content, std::optional<PagePoint> point) {
  if (editor.is_readonly()) return {};
  // Measured before putting, because putting selects the pasted roots.
  const auto before = page_bounds_of(editor, editor.get_selected_shape_ids());
  editor.mark_history_stopping_point("paste");
  std::unordered_set<std::string> ids;
  for (const auto& shape : content.shapes) ids.insert(shape.id);
  for (auto& shape : content.shapes) {
    // Only roots, whose parent is outside the content, are unlocked; descendants keep their lock.
    if (!ids.contains(shape.parentId)) shape.isLocked = false;
  }
  PutContentOptions options;
  options.point = point;
  options.select = true;
  const auto roots = put_content_onto_current_page(editor, content, options);
  const auto after = page_bounds_of(editor, roots);
  if (before && after && overlaps(*before, *after)) {
    editor.update_instance_state(Json{{"isChangingStyle", true}});
    static_cast<void>(editor.dispatcher().timers().schedule(editor.host().now_ms() + kChangingStyleMs, [&editor] {
      // The flag is cleared only if it is still on when the timer fires.
      if (editor.get_instance_state().isChangingStyle) editor.update_instance_state(Json{{"isChangingStyle", false}});
    }));
  }
  return roots;
}

}  // namespace penvas
