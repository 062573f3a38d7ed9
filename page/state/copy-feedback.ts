// A copy button reads "Copied" for 1500 ms after a successful copy; a new
// press starts the time again.
import type { PageState } from './page-state.js';

export const COPIED_MS = 1500;

export function markCopied(state: PageState, key: string): void {
  clearTimeout(state.timers.copied);
  state.copiedKey.value = key;
  state.timers.copied = setTimeout(() => {
    state.copiedKey.value = null;
    delete state.timers.copied;
  }, COPIED_MS);
}
