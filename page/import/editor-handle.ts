// The page keeps the live editor as an opaque handle; import and export
// drive it through the core's operations.
import type { PenvasEditor } from '../../editor/web/index.js';
import type { PageState } from '../state/page-state.js';

export function liveEditor(state: PageState): PenvasEditor | null {
  return (state.editor.value as PenvasEditor | null) ?? null;
}
