// Starts the automatic capture the first time the editor reports itself
// mounted; later mounts (after preview mode) find it done.
import { effect } from '@preact/signals';

import type { PageState } from '../state/page-state.js';
import { maybeAutoCapture } from './entry-points.js';

export function watchForFirstMount(state: PageState): () => void {
  return effect(() => {
    if (state.editorMounted.value) maybeAutoCapture(state);
  });
}
