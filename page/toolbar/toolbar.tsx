// The one toolbar row; it wraps when the window is narrow.
import type { PageActions } from '../actions.js';
import type { PageState } from '../state/page-state.js';
import { ExportGroup } from './export-group.js';
import { ImportGroup } from './import-group.js';
import { RightGroup } from './right-group.js';

export function Toolbar({ state, actions }: { state: PageState; actions: PageActions }) {
  return (
    <div class="sa-toolbar">
      <ImportGroup state={state} actions={actions} />
      <span class="sa-sep sa-sep--tight" aria-hidden="true" />
      <ExportGroup state={state} actions={actions} />
      <span class="sa-spacer" />
      <RightGroup state={state} />
    </div>
  );
}
