// "Open image…" in browser mode: a file the user picked goes through the same
// import as a paste or `markleaf FILE` (the desktop app's File menu reaches
// that import through the shell's launch requests instead).
import { errorText } from '../errors.js';
import type { PageState } from '../state/page-state.js';
import { importImage, SWITCH_TO_EDIT } from './import-image.js';
import { openFailed } from './launch-requests.js';

// What the file input offers; the bytes decide what the file is.
export const IMAGE_ACCEPT = 'image/png,image/jpeg,image/webp,image/gif,image/bmp,.png,.jpg,.jpeg,.webp,.gif,.bmp';

export async function openImageFile(state: PageState, file: File): Promise<void> {
  if (!state.editing.value) {
    state.status.value = SWITCH_TO_EDIT;
    return;
  }
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (failure) {
    state.status.value = openFailed(file.name, errorText(failure));
    return;
  }
  // The import reads what the bytes are and refuses what is no whole image.
  try {
    await importImage(state, bytes);
  } catch (failure) {
    state.status.value = openFailed(file.name, errorText(failure));
  }
}
