// The annotator page's root: toolbar, update notice, canvas area, dialogs.
import { useEffect } from 'preact/hooks';

import type { PageActions } from './actions.js';
import { CanvasArea, type CanvasSlots } from './canvas-area.js';
import { Dialogs } from './dialogs/dialogs.js';
import { startPage } from './start.js';
import type { PageState } from './state/page-state.js';
import { Toolbar } from './toolbar/toolbar.js';
import { UpdateBanner } from './update/update-banner.js';

export interface AppProps {
  state: PageState;
  actions?: PageActions;
  canvas?: CanvasSlots;
}

export function App({ state, actions = {}, canvas = {} }: AppProps) {
  useEffect(() => startPage(state), [state]);
  return (
    <div class="sa-root" data-mode={state.desktop ? 'desktop' : 'browser'}>
      <Toolbar state={state} actions={actions} />
      <UpdateBanner state={state} />
      <CanvasArea state={state} slots={canvas} />
      <Dialogs state={state} />
    </div>
  );
}
