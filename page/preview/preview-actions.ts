// "Preview" and "Edit drawing", the toolbar's toggle between the live editor
// and the still image of the drawing.
import { batch } from '@preact/signals';

import type { PenvasEditor } from '../../editor/web/index.js';
import type { Box } from '../../editor/web/index.js';
import { FRAME_ID } from '../import/shape-ids.js';
import type { PageState } from '../state/page-state.js';
import { openStandIn } from './stand-in.js';

export const NOTHING_TO_PREVIEW = 'Nothing to preview yet.';
export const PREVIEW_FAILED = 'Could not open the preview.';

// The screenshot's frame when there is one, else what the editor shows.
function previewBounds(editor: PenvasEditor): Box {
  const frame = editor.getShape(FRAME_ID) ? editor.getShapePageBounds(FRAME_ID) : null;
  return frame ?? editor.call('getViewportPageBounds');
}

// The colour mode the editor draws in; "system" follows the system's
// scheme, as the mounted canvas does.
function editorIsDark(editor: PenvasEditor, systemDark: boolean): boolean {
  const scheme = editor.getUserPreferences().colorScheme;
  return scheme === 'dark' || (scheme === 'system' && systemDark);
}

function systemPrefersDark(): boolean {
  return window.matchMedia?.('(prefers-color-scheme: dark)').matches ?? false;
}

export function enterPreview(state: PageState): void {
  const editor = state.editor.peek();
  if (!editor || !state.editing.peek()) return;
  if (editor.getCurrentPageShapeIds().length === 0) {
    state.status.value = NOTHING_TO_PREVIEW;
    return;
  }
  const bounds = previewBounds(editor);
  const dark = editorIsDark(editor, systemPrefersDark());
  const pageId = editor.call('getCurrentPageId') as string;
  const snapshot = editor.getSnapshot();
  // The stand-in is built before the live editor goes: a snapshot that the
  // core will not load again would otherwise lose the drawing on return.
  let standIn: PenvasEditor;
  try {
    standIn = openStandIn(state, editor.owner, snapshot, pageId);
  } catch (error) {
    console.error('[markleaf] the drawing could not be carried into the preview', error);
    state.status.value = PREVIEW_FAILED;
    return;
  }
  batch(() => {
    state.previewDark.value = dark;
    state.previewPageId.value = pageId;
    state.previewBounds.value = { x: bounds.x, y: bounds.y, w: bounds.w, h: bounds.h };
    state.previewSnapshot.value = snapshot;
    state.editor.value = standIn;
    state.status.value = null;
    state.editing.value = false;
  });
}

// The live editor comes back built from the snapshot; its mount handler
// (editor/mount-handler.ts) restores the colour mode and the page and lets
// the stand-in go.
export function editDrawing(state: PageState): void {
  if (state.editing.peek()) return;
  state.editing.value = true;
}
