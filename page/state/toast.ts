// Confirmations: one toast at a time for 2500 ms; a new one replaces the
// text and starts the full time again.
import type { PageState } from './page-state.js';

export const TOAST_MS = 2500;

let serial = 0;

export function showToast(state: PageState, text: string): void {
  clearTimeout(state.timers.toast);
  serial += 1;
  state.toast.value = { text, serial };
  state.timers.toast = setTimeout(() => {
    state.toast.value = null;
    delete state.timers.toast;
  }, TOAST_MS);
}
