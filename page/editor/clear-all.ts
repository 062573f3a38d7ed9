// Clear all: the canvas goes back to empty, screenshot and every image
// asset included, and cannot be undone; the screenshot's size and the
// status line go with it. The next import lays the screenshot out afresh.
import type { UiItem } from '../../editor/web/ui/tables.js';
import type { PageState } from '../state/page-state.js';

export function clearAll(state: PageState): void {
  const editor = state.editor.peek();
  if (!editor) return;
  try {
    editor.call('clearAll');
  } catch (error) {
    console.error('[markleaf] Clear all failed', error);
    state.status.value = 'Could not clear the canvas.';
    return;
  }
  state.dimensions.value = null;
  state.status.value = null;
}

// "Clear all" is a literal text, not a message key: the lookup hands back
// what it does not hold, so it reads the same in every language.
export function clearAllItem(state: PageState): UiItem {
  return {
    id: 'clear-all',
    label: 'Clear all',
    icon: 'cross-2',
    readonlyOk: false,
    onSelect: () => clearAll(state),
  };
}
