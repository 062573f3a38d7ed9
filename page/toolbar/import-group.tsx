// Capture (desktop mode only), paste and open (browser mode only), with the shortcut hint below.
import { useRef } from 'preact/hooks';
import { run, type PageActions } from '../actions.js';
import { IMAGE_ACCEPT } from '../import/open-image.js';
import type { PageState } from '../state/page-state.js';
import { ImportHint } from './key-caps.js';

export function ImportGroup({ state, actions }: { state: PageState; actions: PageActions }) {
  const editing = state.editing.value;
  const picker = useRef<HTMLInputElement>(null);
  return (
    <div class="sa-stack">
      <div class="sa-row">
        {state.desktop && (
          <button
            type="button"
            class="sa-button"
            disabled={!editing}
            title={editing ? 'Hide the app and capture a region of the screen' : 'Switch to edit mode to capture'}
            onClick={() => run(actions.capture)}
          >
            Capture screenshot
          </button>
        )}
        <button
          type="button"
          class="sa-button"
          disabled={!editing}
          title={editing ? undefined : 'Switch to edit mode to paste'}
          onClick={() => run(actions.paste)}
        >
          Paste screenshot
        </button>
        {!state.desktop && (
          // The desktop app opens images from its File menu.
          <button
            type="button"
            class="sa-button"
            disabled={!editing}
            title={editing ? undefined : 'Switch to edit mode to open an image'}
            onClick={() => picker.current?.click()}
          >
            Open image…
          </button>
        )}
        {!state.desktop && (
          <input
            ref={picker}
            type="file"
            hidden
            accept={IMAGE_ACCEPT}
            onChange={(event) => {
              const input = event.currentTarget;
              const file = input.files?.[0];
              input.value = '';
              if (file && actions.openImage) void actions.openImage(file);
            }}
          />
        )}
      </div>
      <ImportHint desktop={state.desktop} />
    </div>
  );
}
