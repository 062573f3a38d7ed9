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
