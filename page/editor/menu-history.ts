// The window's Edit → Undo and Redo in the desktop app: the shell sends them
// here as a window event unless a text field has focus (which undoes its own
// typing), and they step the drawing's history like the editor's buttons.
import { liveEditor } from '../import/editor-handle.js';
import type { PageState } from '../state/page-state.js';

export const MENU_HISTORY_EVENT = 'markleaf:menu-history';

export function listenForMenuHistory(state: PageState): () => void {
  const step = (event: Event) => {
    // The preview's stand-in holds the drawing, but the drawing is not being
    // edited then.
    const editor = state.editing.peek() ? liveEditor(state) : null;
    if (!editor) return;
    const which = (event as CustomEvent<unknown>).detail;
    if (which === 'undo') editor.undo();
    else if (which === 'redo') editor.redo();
  };
  window.addEventListener(MENU_HISTORY_EVENT, step);
  return () => window.removeEventListener(MENU_HISTORY_EVENT, step);
}
