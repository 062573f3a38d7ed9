// What test builds (MARKLEAF_TEST_HOOKS) put on the window for the
// end-to-end tests and the measurements; shipped builds have none of it.
import type { FrameInfo } from '../editor/web/index.js';
import type { EditorHandle, HalveAnswer, PageState } from './state/page-state.js';

// A drawn frame's timings, with `layoutMs`: the style and layout the
// frame's changes need, forced at once so that measurements can tell it
// apart from the frame's own work.
export type RecordedFrame = FrameInfo & { layoutMs: number };

// Reaches what the import and export flows open, without driving them.
export interface TestHooks {
  state: PageState;
  askHalve(w: number, h: number): Promise<HalveAnswer>;
  showImageSaved(filename: string): void;
  showToast(text: string): void;
  // Puts an editor in place when nothing has mounted one, so the import
  // and export flows can be driven without the canvas.
  ensureEditor(): Promise<void>;
  editor(): EditorHandle | null;
}

declare global {
  interface Window {
    __markleafTest?: TestHooks;
    __markleafFrames?: RecordedFrame[];
  }
}
