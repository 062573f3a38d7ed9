// Save or download, copy, the preview toggle, and the toast under them.
import { run, type PageActions } from '../actions.js';
import { readableMessage } from '../errors.js';
import { primaryLabel, type PageState } from '../state/page-state.js';

export function ExportGroup({ state, actions }: { state: PageState; actions: PageActions }) {
  const editing = state.editing.value;
  const toast = state.toast.value;
  return (
    <div class="sa-group sa-group--export">
      <button type="button" class="sa-button sa-button--primary" onClick={() => run(actions.saveOrDownload)}>
        {primaryLabel(state)}
      </button>
      <button type="button" class="sa-button" onClick={() => run(actions.copyToClipboard)}>
        Copy to Clipboard
      </button>
      <button type="button" class="sa-button" onClick={() => run(editing ? actions.preview : actions.editDrawing)}>
        {editing ? 'Preview' : 'Edit drawing'}
      </button>
      {/* The live region stays in place so that assistive technology
          announces each new text; the box inside comes and goes. */}
      <div class="sa-toast-region" role="status" aria-live="polite">
        {toast && (
          <div key={toast.serial} class="sa-toast">
            {readableMessage(toast.text)}
          </div>
        )}
      </div>
    </div>
  );
}
