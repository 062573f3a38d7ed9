// How the import and export code opens the high-resolution prompt and the
// Image saved dialog; the dialogs themselves only render this state.
import type { HalveAnswer, PageState } from '../state/page-state.js';

// Shows the prompt for an image of natural size w × h and resolves with the
// user's answer. A newer question replaces a pending one; the older promise
// then never settles, so the older import never continues.
export function askHalve(state: PageState, w: number, h: number): Promise<HalveAnswer> {
  return new Promise((resolve) => {
    state.pendingQuestion.value = { w, h, resolve };
  });
}

// Delivers the answer to the pending question, if any, and closes the
// prompt; a second answer finds nothing pending and does nothing.
export function answerQuestion(state: PageState, answer: HalveAnswer): void {
  const pending = state.pendingQuestion.value;
  if (!pending) return;
  state.pendingQuestion.value = null;
  pending.resolve(answer);
}

// Opens (or retargets) the Image saved dialog for a file name; the snippet
// is composed from the prefix current when the dialog draws.
export function showImageSaved(state: PageState, filename: string): void {
  state.savedDialog.value = { filename };
}

export function imageSnippet(prefix: string, filename: string): string {
  return `<img src="${prefix}${filename}" />`;
}
