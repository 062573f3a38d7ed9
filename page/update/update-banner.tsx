// The slim notice under the toolbar while a newer version is known.
import { SITE_URL } from '../build-config.js';
import type { PageState } from '../state/page-state.js';
import { downloadPageUrl } from './update-check.js';

export function UpdateBanner({ state }: { state: PageState }) {
  const version = state.updateVersion.value;
  if (!version || state.updateDismissed.value) return null;
  return (
    <div class="sa-update-banner" role="status">
      <span>Update available — v{version}</span>
      <a class="sa-update-link" href={downloadPageUrl(SITE_URL)} target="_blank" rel="noreferrer noopener">
        Download
      </a>
      <button
        type="button"
        class="sa-update-dismiss"
        aria-label="Dismiss update notification"
        onClick={() => (state.updateDismissed.value = true)}
      >
        ×
      </button>
    </div>
  );
}
