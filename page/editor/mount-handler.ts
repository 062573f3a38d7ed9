// What the page does each time the editor mounts: keep the handle, start
// every mount with orange, extra-large strokes and the freehand tool, and
// after preview mode restore the colour scheme and the page it showed.
import type { PenvasEditor } from '../../editor/web/index.js';
import { releaseStandIn } from '../preview/stand-in.js';
import { focusCanvas } from '../canvas-area.js';
import { watchEditorFailures } from '../state/editor-failures.js';
import type { PageState } from '../state/page-state.js';

export function onEditorMount(state: PageState, editor: PenvasEditor): void {
  state.editor.value = editor;
  // The off-screen editor that stood in while the preview showed has done
  // its work once the live one holds the drawing again.
  releaseStandIn(state);
  editor.setStyleForNextShapes('penvas:color', 'orange');
  editor.setStyleForNextShapes('penvas:size', 'xl');
  try {
    editor.call('setCurrentTool', { id: 'draw' });
  } catch (error) {
    console.warn('[markleaf] the freehand tool is not available', error);
  }
  if (state.previewSnapshot.value !== null) {
    editor.updateUserPreferences({ colorScheme: state.previewDark.value ? 'dark' : 'light' });
    const pageId = state.previewPageId.value;
    if (pageId !== null) editor.call('setCurrentPage', { pageId });
  }
  watchEditorFailures(state, editor);
  performance.mark('markleaf:editor-mounted');
  state.editorMounted.value = true;
  focusCanvas();
}
