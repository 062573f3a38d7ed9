// "Copy to Clipboard": always a PNG, through the shell on the desktop and the
// web clipboard in a browser.
import { liveEditor } from '../import/editor-handle.js';
import { invoke } from '../shell/core.js';
import type { PageState } from '../state/page-state.js';
import { showToast } from '../state/toast.js';
import { exportTarget, renderTarget } from './export-image.js';

export const NOTHING_TO_COPY = 'Nothing to copy yet.';
export const COPY_FAILED = 'Could not copy to clipboard.';
export const COPIED = 'Copied to clipboard';

export async function copyToClipboard(state: PageState): Promise<void> {
  const editor = liveEditor(state);
  if (!editor) return;
  const target = exportTarget(editor);
  if (target.length === 0) {
    state.status.value = NOTHING_TO_COPY;
    return;
  }
  try {
    const image = await renderTarget(editor, target, 'copy');
    if (state.desktop) {
      await invoke('write_clipboard_png', { bytes: image.bytes ?? new Uint8Array(await image.blob.arrayBuffer()) });
    } else {
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': image.blob })]);
    }
  } catch (error) {
    console.error('Copy failed', error);
    state.status.value = COPY_FAILED;
    return;
  }
  state.status.value = null;
  showToast(state, COPIED);
}
