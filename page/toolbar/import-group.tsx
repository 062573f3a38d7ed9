// Capture (desktop mode only) and paste, with the shortcut hint below.
import { run, type PageActions } from '../actions.js';
import type { PageState } from '../state/page-state.js';
import { ImportHint } from './key-caps.js';

export function ImportGroup({ state, actions }: { state: PageState; actions: PageActions }) {
  const editing = state.editing.value;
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
      </div>
      <ImportHint desktop={state.desktop} />
    </div>
  );
}
