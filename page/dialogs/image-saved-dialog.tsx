// After a save or download: the HTML snippet for the new file, a copy
// button, and the way out.
import { useRef } from 'preact/hooks';

import { invoke } from '../shell/core.js';
import { markCopied } from '../state/copy-feedback.js';
import type { PageState } from '../state/page-state.js';
import { imageSnippet } from './dialog-api.js';
import { DialogFrame } from './dialog-frame.js';

export function ImageSavedDialog({ state }: { state: PageState }) {
  const saved = state.savedDialog.value;
  return saved ? <SavedBox state={state} filename={saved.filename} /> : null;
}

function SavedBox({ state, filename }: { state: PageState; filename: string }) {
  const done = useRef<HTMLButtonElement>(null);
  const close = () => (state.savedDialog.value = null);
  const snippet = imageSnippet(state.imgSrcPrefix.value, filename);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(snippet);
      markCopied(state, 'filename');
    } catch {
      // The button simply keeps reading "Copy".
    }
  };

  return (
    <DialogFrame name="Image saved" closeButton initialFocus={done} onDismiss={close}>
      <h2 class="sa-about-title">Image saved</h2>
      <div class="sa-snippet">
        <div class="sa-snippet-row">
          <code class="sa-snippet-code">{snippet}</code>
          <button type="button" class="sa-button" onClick={() => void copy()}>
            {state.copiedKey.value === 'filename' ? 'Copied' : 'Copy'}
          </button>
        </div>
      </div>
      <div class="sa-about-actions">
        {state.desktop && (
          <button type="button" class="sa-button" onClick={() => void invoke('quit').catch(() => undefined)}>
            Quit app
          </button>
        )}
        <button type="button" ref={done} class="sa-button sa-button--primary" onClick={close}>
          Done
        </button>
      </div>
    </DialogFrame>
  );
}
