// What the page tells the user when the editor refuses or fails: the
// editor's own signals would otherwise go unheard and the canvas would
// simply stop reacting.
import type { PenvasEditor } from '../../editor/web/host/core.js';
import { MAX_SHAPES_MESSAGE } from '../import/shape-room.js';
import type { PageState } from './page-state.js';

export const EDITOR_CRASHED =
  'The editor stopped after an error and takes no more input. Save and Copy still work, with the drawing as it was before the error.';

export function watchEditorFailures(state: PageState, editor: PenvasEditor): () => void {
  const stopCrash = editor.on('crash', (payload) => {
    console.error('[markleaf] the editor crashed', payload);
    if (state.editor.value === editor) state.status.value = EDITOR_CRASHED;
  });
  const stopLimit = editor.on('max-shapes', () => {
    if (state.editor.value === editor) state.status.value = MAX_SHAPES_MESSAGE;
  });
  return () => {
    stopCrash();
    stopLimit();
  };
}
