// In the desktop app the shell keeps a copy of the drawing in case the
// page's renderer dies: the page hands it over a moment after the document
// changes, and a page loaded again after such a death takes it back, with
// its screenshot, instead of starting a capture.
import { effect } from '@preact/signals';

import type { PenvasEditor, Snapshot, StoreChange } from '../../editor/web/index.js';
import { invoke } from '../shell/core.js';
import type { Dimensions, PageState } from '../state/page-state.js';

export const RESTORED = 'The page stopped unexpectedly and was reloaded; your drawing is back.';
export const RELOADED = 'The page stopped unexpectedly and was reloaded.';
export const NOT_RESTORED = 'The page stopped unexpectedly and was reloaded; the drawing could not be brought back.';

// A stroke or a drag changes the document many times a second; the copy
// follows once it has been still this long (a copy holds the screenshot too).
export const COPY_SETTLE_MS = 1000;
// Records that are the drawing, not the view of it (camera, pointer, …).
const DOCUMENT_RECORDS = new Set(['document', 'page', 'shape', 'asset', 'binding']);

interface Copy {
  snapshot: Snapshot;
  dimensions: Dimensions | null;
}

// What the shell said at the page's start: an ordinary load, or a reload
// after the renderer died, with the drawing when one was kept.
export type PageStart = { reloaded: false } | { reloaded: true; copy: Copy | null };

const ORDINARY: PageStart = { reloaded: false };

function readCopy(bytes: Uint8Array): Copy | null {
  if (bytes.length === 0) return null;
  try {
    const value = JSON.parse(new TextDecoder().decode(bytes)) as Partial<Copy> | null;
    if (typeof value !== 'object' || value === null || typeof value.snapshot !== 'object' || value.snapshot === null)
      return null;
    const size = value.dimensions;
    const dimensions =
      typeof size === 'object' && size !== null && typeof size.w === 'number' && typeof size.h === 'number'
        ? { w: size.w, h: size.h }
        : null;
    return { snapshot: value.snapshot, dimensions };
  } catch {
    return null;
  }
}

async function askShell(): Promise<PageStart> {
  try {
    const answer = await invoke<Uint8Array | null>('take_recovery_copy');
    if (!(answer instanceof Uint8Array)) return ORDINARY;
    return { reloaded: true, copy: readCopy(answer) };
  } catch {
    return ORDINARY;
  }
}

let start: Promise<PageStart> = Promise.resolve(ORDINARY);
let startKnown: PageStart = ORDINARY;

// Asks the shell once, as the page starts (desktop mode only).
export function askHowThePageStarted(state: PageState): void {
  if (!state.desktop) return;
  start = askShell().then((answer) => (startKnown = answer));
}

// Resolves once the shell has answered; the first editor waits for it.
export function howThePageStarted(): Promise<PageStart> {
  return start;
}

// True once known that this page replaces one whose renderer died: it then
// starts with the drawing it was given, not with a capture.
export function reloadedAfterACrash(): boolean {
  return startKnown.reloaded;
}

// Says in the status line what happened, and shows the restored screenshot's
// size in the toolbar.
export function reportReload(state: PageState, start: PageStart, restored: boolean): void {
  if (!start.reloaded) return;
  if (restored && start.copy) state.dimensions.value = start.copy.dimensions;
  state.status.value = !start.copy ? RELOADED : restored ? RESTORED : NOT_RESTORED;
}

const touchesDocument = (change: StoreChange) =>
  [change.changes.added, change.changes.removed, change.changes.updated].some((records) =>
    Object.keys(records).some((id) => DOCUMENT_RECORDS.has(id.slice(0, id.indexOf(':')))),
  );

function sendCopy(state: PageState, editor: PenvasEditor): void {
  let bytes: Uint8Array;
  try {
    const copy: Copy = { snapshot: editor.getSnapshot(), dimensions: state.dimensions.peek() };
    bytes = new TextEncoder().encode(JSON.stringify(copy));
  } catch (error) {
    console.warn('[markleaf] no recovery copy of the drawing', error);
    return;
  }
  invoke('keep_recovery_copy', { copy: bytes }).then(
    () => performance.mark('markleaf:recovery-copy-kept'),
    (error: unknown) => console.warn('[markleaf] the shell did not keep the recovery copy', error),
  );
}

// Hands the live editor's drawing to the shell a moment after each change
// (desktop mode only). Returns the function that stops it.
export function keepRecoveryCopies(state: PageState): () => void {
  if (!state.desktop) return () => undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const stop = effect(() => {
    const editor = state.editor.value;
    if (!editor || !state.editing.value) return;
    const unsubscribe = editor.subscribe((change) => {
      if (!touchesDocument(change)) return;
      clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        sendCopy(state, editor);
      }, COPY_SETTLE_MS);
    });
    return () => {
      unsubscribe();
      // The editor is still alive while its handle changes hands (preview,
      // a rebuild): a change not yet handed over goes now.
      if (timer !== undefined) {
        clearTimeout(timer);
        timer = undefined;
        sendCopy(state, editor);
      }
    };
  });
  return () => {
    clearTimeout(timer);
    stop();
  };
}
