// The ways a screenshot comes in: the window's paste event, "Paste
// screenshot" (shell clipboard or web clipboard), "Capture screenshot", and
// at the desktop app's start the automatic capture or the file the command
// line named (see launch-requests.ts).
import { errorText } from '../errors.js';
import { invoke } from '../shell/core.js';
import type { PageState } from '../state/page-state.js';
import { importImage } from './import-image.js';
import { pasteSource } from './paste-source.js';

export const NO_IMAGE_IN_CLIPBOARD = 'No image found in the clipboard.';
export const NO_CLIPBOARD_API = 'Clipboard API not available. Use Ctrl/Cmd + V instead.';
export const CLIPBOARD_READ_FAILED = 'Could not read clipboard. Try Ctrl/Cmd + V instead.';
export const CAPTURE_FAILED = 'Could not capture screenshot: ';
export const PASTE_FAILED = 'Could not paste the image: ';

// An import that failed after it began says why: the reason is the
// import's own, the same on every way in, after this way's lead-in.
function reportImportFailure(state: PageState, leadIn: string) {
  return (failure: unknown) => {
    state.status.value = leadIn + errorText(failure);
  };
}

// The shell answers bytes as a Uint8Array; an array of numbers is the same
// bytes in plain JSON.
function pngBytes(bytes: ArrayLike<number>): Uint8Array {
  return bytes instanceof Uint8Array ? bytes : Uint8Array.from(bytes);
}

// Runs in the capture phase so an image paste is taken before the editor or
// a text field sees it; pastes without an image go on to the editor.
export function handlePaste(state: PageState, event: ClipboardEvent): void {
  const data = event.clipboardData;
  if (!data) return;
  const source = pasteSource(state.desktop, data);
  if (source.kind === 'none') return;
  event.preventDefault();
  event.stopPropagation();
  if (source.kind === 'file') importImage(state, source.file).catch(reportImportFailure(state, PASTE_FAILED));
  else void pasteFromShell(state);
}

export function listenForPaste(state: PageState): () => void {
  const listener = (event: ClipboardEvent) => handlePaste(state, event);
  window.addEventListener('paste', listener, true);
  return () => window.removeEventListener('paste', listener, true);
}

export async function pasteFromShell(state: PageState): Promise<void> {
  let bytes: ArrayLike<number>;
  try {
    bytes = await invoke<ArrayLike<number>>('read_clipboard_png');
  } catch {
    state.status.value = NO_IMAGE_IN_CLIPBOARD;
    return;
  }
  await importImage(state, pngBytes(bytes)).catch(reportImportFailure(state, PASTE_FAILED));
}

export async function pasteFromWebClipboard(state: PageState): Promise<void> {
  const clipboard = typeof navigator === 'undefined' ? undefined : navigator.clipboard;
  if (!clipboard || typeof clipboard.read !== 'function') {
    state.status.value = NO_CLIPBOARD_API;
    return;
  }
  let image: Blob | null = null;
  try {
    for (const item of await clipboard.read()) {
      const type = item.types.find((t) => t.startsWith('image/'));
      if (type === undefined) continue;
      image = await item.getType(type);
      break;
    }
  } catch {
    state.status.value = CLIPBOARD_READ_FAILED;
    return;
  }
  if (image === null) {
    state.status.value = NO_IMAGE_IN_CLIPBOARD;
    return;
  }
  await importImage(state, image).catch(reportImportFailure(state, PASTE_FAILED));
}

export function pasteScreenshot(state: PageState): Promise<void> {
  return state.desktop ? pasteFromShell(state) : pasteFromWebClipboard(state);
}

export async function captureScreenshot(state: PageState): Promise<void> {
  await (await captureThenImport(state)).imported;
}

// Resolves once the capture itself has ended (the window is back), with the
// import of what it caught still under way: an import can wait on the
// high-resolution prompt for as long as the user leaves it open.
export async function captureThenImport(state: PageState): Promise<{ imported: Promise<void> }> {
  state.status.value = null;
  let bytes: ArrayLike<number>;
  try {
    bytes = await invoke<ArrayLike<number>>('capture_screenshot');
  } catch (failure) {
    const text = errorText(failure);
    if (text !== 'cancelled') state.status.value = CAPTURE_FAILED + text;
    return { imported: Promise.resolve() };
  }
  return { imported: importImage(state, pngBytes(bytes)).catch(reportImportFailure(state, CAPTURE_FAILED)) };
}
