// The bordered box under the toolbar. The editor mounts into it in edit
// mode and the preview image takes its place in preview mode; each is handed
// in by the code that owns it.
import type { ComponentChildren } from 'preact';

import type { PageState } from './state/page-state.js';

export interface CanvasSlots {
  editor?: ComponentChildren;
  preview?: ComponentChildren;
}

export function CanvasArea({ state, slots }: { state: PageState; slots: CanvasSlots }) {
  return (
    <div class="sa-canvas" id="sa-canvas" data-mode={state.editing.value ? 'edit' : 'preview'}>
      {state.editing.value ? slots.editor : slots.preview}
    </div>
  );
}

// Gives the keyboard to the canvas, so that tool keys, undo and redo work
// without a click on it first (a click that, with the pen current, would
// draw). Never while the user is typing into a field or a dialog is open:
// the dialog keeps its focus until it closes.
export function focusCanvas(doc: Document = document): void {
  const canvas = doc.querySelector<HTMLElement>('#sa-canvas .penvas-canvas');
  if (!canvas || doc.querySelector('[role="dialog"]')) return;
  const active = doc.activeElement;
  if (
    active instanceof HTMLElement &&
    (active.isContentEditable || active instanceof HTMLInputElement || active instanceof HTMLTextAreaElement || active instanceof HTMLSelectElement)
  ) {
    return;
  }
  canvas.focus({ preventScroll: true });
}
