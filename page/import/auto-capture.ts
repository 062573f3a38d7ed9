// Starts the desktop page the first time the editor reports itself mounted:
// with the image the command line named, else with the automatic capture
// (unless it replaces a page whose renderer died).
// Later mounts (after preview mode) find it done. The stored config file
// loads right after that start has begun: the start clears the status line,
// and a config error must not be wiped by it.
import { effect } from '@preact/signals';

import { reloadedAfterACrash } from '../recovery/recovery-copy.js';
import { maybeAutoLoadConfig } from '../settings/config-file.js';
import type { PageState } from '../state/page-state.js';
import { createLaunchInbox } from './launch-requests.js';

export function watchForFirstMount(state: PageState): () => void {
  const inbox = state.desktop ? createLaunchInbox(state) : null;
  const stop = effect(() => {
    if (!state.editorMounted.value) return;
    let begun = Promise.resolve();
    if (inbox && !state.autoCaptureDone.peek()) {
      state.autoCaptureDone.value = true;
      // A page reloaded after its renderer died starts with the drawing it
      // was given back (or the news that there was none), not a capture.
      begun = inbox.start({ capture: !reloadedAfterACrash() });
    }
    void begun.then(() => maybeAutoLoadConfig(state));
  });
  return () => {
    stop();
    inbox?.dispose();
  };
}
