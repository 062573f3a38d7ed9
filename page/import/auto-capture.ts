// Starts the automatic capture the first time the editor reports itself
// mounted; later mounts (after preview mode) find it done. The stored config
// file loads right after that capture has begun: the capture's start clears
// the status line, and a config error must not be wiped by it.
import { effect } from '@preact/signals';

import { maybeAutoLoadConfig } from '../settings/config-file.js';
import type { PageState } from '../state/page-state.js';
import { maybeAutoCapture } from './entry-points.js';

export function watchForFirstMount(state: PageState): () => void {
  return effect(() => {
    if (!state.editorMounted.value) return;
    maybeAutoCapture(state);
    void maybeAutoLoadConfig(state);
  });
}
