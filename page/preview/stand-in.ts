// The off-screen editor of preview mode: built from the preview snapshot, it
// holds the drawing as it was when Preview was pressed while the live editor
// is gone. The still image is drawn from it, and the page's editor handle
// points at it so that Save and Copy export exactly what they exported a
// moment before. It never mounts: the export renderer needs the core and the
// document only. "Edit drawing" mounts a new live editor, which releases it.
import { createBrowserHost } from '../../editor/web/index.js';
import type { PenvasCore, PenvasEditor } from '../../editor/web/index.js';
import { DomTextMeasurer } from '../../editor/web/index.js';
import type { Snapshot } from '../../editor/web/index.js';
import { EDITOR_OPTIONS } from '../editor/editor-options.js';
import type { PageState } from '../state/page-state.js';

interface StandIn {
  readonly editor: PenvasEditor;
  readonly measurer: DomTextMeasurer;
}

const standIns = new WeakMap<PageState, StandIn>();

// Builds the stand-in with the recorded page current and keeps it for
// `state`, releasing any earlier one. Throws when the core refuses the
// snapshot.
export function openStandIn(state: PageState, core: PenvasCore, snapshot: Snapshot, pageId: string | null): PenvasEditor {
  releaseStandIn(state);
  const measurer = new DomTextMeasurer(document);
  let editor: PenvasEditor | null = null;
  try {
    editor = core.createEditor(createBrowserHost(measurer), { ...EDITOR_OPTIONS, snapshot });
    if (pageId !== null) editor.call('setCurrentPage', { pageId });
  } catch (error) {
    editor?.dispose();
    measurer.dispose();
    throw error;
  }
  standIns.set(state, { editor, measurer });
  return editor;
}

export function releaseStandIn(state: PageState): void {
  const standIn = standIns.get(state);
  if (!standIn) return;
  standIns.delete(state);
  standIn.editor.dispose();
  standIn.measurer.dispose();
}
