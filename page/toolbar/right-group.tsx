// Status line, screenshot size, settings and about.
import { useEffect } from 'preact/hooks';

import { readableMessage } from '../errors.js';
import { GearIcon } from '../icons.js';
import type { Dimensions, PageState } from '../state/page-state.js';

// Digit grouping follows the user's locale (1,234 in English, 1.234 in German).
export function formatDimensions(dims: Dimensions, locale?: string): string {
  const number = new Intl.NumberFormat(locale);
  return `${number.format(dims.w)} × ${number.format(dims.h)} px`;
}

export function RightGroup({ state }: { state: PageState }) {
  const status = state.status.value;
  const shown = status && readableMessage(status);
  // A message cut for the status line is kept whole in the log.
  useEffect(() => {
    if (status && shown !== status) console.warn(status);
  }, [status]);
  const dims = state.dimensions.value;
  return (
    <div class="sa-group sa-group--right">
      {shown && <span class="sa-status">{shown}</span>}
      {dims && (
        <span class="sa-dims" title="Screenshot dimensions">
          {formatDimensions(dims)}
        </span>
      )}
      <span class="sa-sep" aria-hidden="true" />
      <button
        type="button"
        class="sa-icon-button"
        aria-label="Settings"
        title="Settings"
        aria-haspopup="dialog"
        aria-expanded={state.settingsOpen.value}
        onClick={() => (state.settingsOpen.value = true)}
      >
        <GearIcon />
      </button>
      <button
        type="button"
        class="sa-button sa-button--ghost"
        aria-haspopup="dialog"
        aria-expanded={state.aboutOpen.value}
        onClick={() => (state.aboutOpen.value = true)}
      >
        Info
      </button>
    </div>
  );
}
