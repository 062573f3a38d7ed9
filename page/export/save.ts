// The primary button: render, then write into the output folder through the
// shell, or hand the file to the web view as a download.
import { showImageSaved } from '../dialogs/dialog-api.js';
import { errorText } from '../errors.js';
import { liveEditor } from '../import/editor-handle.js';
import { invoke } from '../shell/core.js';
import type { PageState } from '../state/page-state.js';
import { showToast } from '../state/toast.js';
import { exportTarget, renderTarget } from './export-image.js';
import { exportFileName } from './file-name.js';

export const NOTHING_TO_EXPORT = 'Nothing to export yet.';
export const SAVE_FAILED = 'Could not save to folder: ';

export function generateFailed(format: string): string {
  return `Could not generate ${format.toUpperCase()}.`;
}

export function offerDownload(blob: Blob, filename: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    // The download has taken its copy once click() returns; keep the address
    // a little longer for engines that start it asynchronously.
    setTimeout(() => URL.revokeObjectURL(url), 30_000);
  }
}

export async function saveOrDownload(state: PageState, now: () => Date = () => new Date()): Promise<void> {
  const editor = liveEditor(state);
  if (!editor) return;
  const target = exportTarget(editor);
  if (target.length === 0) {
    state.status.value = NOTHING_TO_EXPORT;
    return;
  }
  const format = state.format.value;
  let image;
  try {
    image = await renderTarget(editor, target, format);
  } catch (error) {
    console.error('Export failed', error);
    state.status.value = generateFailed(format);
    return;
  }
  const filename = exportFileName(format, now());

  const folder = state.outputFolder.value.trim();
  if (folder !== '' && state.desktop) {
    try {
      // The shell takes a Uint8Array as it takes an array of numbers, and
      // moves it as base64 rather than a number per byte.
      const bytes = image.bytes ?? new Uint8Array(await image.blob.arrayBuffer());
      const path = await invoke<string>('save_image_to_folder', { folder, filename, bytes });
      state.status.value = null;
      showToast(state, `Saved to ${path}`);
      showImageSaved(state, filename);
    } catch (failure) {
      // The rendered image is dropped: a download in its place would put the
      // file somewhere the user did not choose.
      state.status.value = SAVE_FAILED + errorText(failure);
    }
    return;
  }

  try {
    offerDownload(image.blob, filename);
  } catch {
    state.status.value = generateFailed(format);
    return;
  }
  showToast(state, `Saved ${filename}`);
  showImageSaved(state, filename);
}
