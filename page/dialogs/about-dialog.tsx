// "Info": what the tool is, how it works, privacy and credits.
import { APP_VERSION, SITE_URL } from '../build-config.js';
import type { PageState } from '../state/page-state.js';
import { DialogFrame } from './dialog-frame.js';

// The editor's home lives on the maker's site; a build without a site
// address has nowhere honest to point the credit at.
const PENVAS_URL = SITE_URL ? `${SITE_URL}/penvas/` : null;

export function AboutDialog({ state }: { state: PageState }) {
  if (!state.aboutOpen.value) return null;
  return (
    <DialogFrame name="About this tool" closeButton onDismiss={() => (state.aboutOpen.value = false)}>
      <div class="sa-about-header">
        <h2 class="sa-about-title">Markleaf</h2>
        <span class="sa-about-version">v{APP_VERSION}</span>
      </div>
      <p>A quick, minimal screenshot annotation tool for Linux.</p>
      <hr class="sa-about-divider" />
      <h3>How it works</h3>
      <ol>
        <li>Add the screenshot</li>
        <li>Make annotations</li>
        <li>Download the result</li>
      </ol>
      <p>Image dimensions are preserved.</p>
      <h3>Privacy</h3>
      <p>
        All data processing happens locally on your machine. Nothing is uploaded or sent to any server — your
        screenshots never leave your app.
      </p>
      <p>Nothing is stored either — pasting another screenshot or reloading the app will clear everything.</p>
      <h3>Credits</h3>
      <p>
        Built with{' '}
        {PENVAS_URL ? (
          <a href={PENVAS_URL} target="_blank" rel="noreferrer noopener">
            penvas
          </a>
        ) : (
          <span class="sa-credit">penvas</span>
        )}
        .
      </p>
    </DialogFrame>
  );
}
