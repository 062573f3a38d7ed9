// How the page creates every editor of its own, the live one and the
// off-screen ones that draw the preview: the page's freehand widths, thicker
// than the standard ones, so a stroke is as wide everywhere it is drawn.
// The live editor's interface gains Clear all: first in the main menu, in
// a group of its own, and last among the quick actions.
import type { EditorOptions } from '../../editor/web/index.js';
import type { UiOptions } from '../../editor/web/ui/mount_ui.js';
import type { PageState } from '../state/page-state.js';
import { clearAllItem } from './clear-all.js';

export const EDITOR_OPTIONS: EditorOptions = {
  customDisplayValues: { draw: { strokeWidth: { s: 2, m: 7, l: 10, xl: 20 } } },
};

export function editorUiOptions(state: PageState, onCrashReload: () => void): UiOptions {
  const clearAll = clearAllItem(state);
  return {
    overrides: {
      mainMenu: (standard) => [{ id: 'annotator-actions', items: [{ kind: 'item', item: clearAll }] }, ...standard],
      quickActions: (standard) => [...standard, clearAll],
    },
    onCrashReload,
  };
}
