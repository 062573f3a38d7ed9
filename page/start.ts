// What the page does once when it starts, and undoes when it goes away.
import { SITE_URL } from './build-config.js';
import { maybeAutoLoadConfig } from './settings/config-file.js';
import { disposePageState, type PageState } from './state/page-state.js';
import { startUpdateCheck } from './update/update-check.js';

export function startPage(state: PageState): () => void {
  // A stored config path is the automatic load's first chance. In desktop
  // mode it comes once the editor has mounted and the start-up capture has
  // begun (see auto-capture.ts); in browser mode it passes without a load.
  if (!state.desktop) void maybeAutoLoadConfig(state);
  // Without a site address the build asks nobody anything.
  const stopUpdateCheck =
    state.desktop && SITE_URL !== ''
      ? startUpdateCheck(SITE_URL, (version) => (state.updateVersion.value = version))
      : () => undefined;
  return () => {
    stopUpdateCheck();
    disposePageState(state);
  };
}

interface FirstScreenChannel {
  postMessage(body: 'built' | 'painted' | 'framed'): void;
}

// The desktop shell's web view offers its message handlers here.
declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, FirstScreenChannel | undefined> };
  }
}

const firstScreenChannel = (): FirstScreenChannel | undefined => window.webkit?.messageHandlers?.['markleafFirstFrame'];

// Tells the desktop shell that the whole first screen (the toolbar, the empty
// canvas area) is built, so that it shows its window now and never an empty
// one; then, once a frame of it has been drawn, that the window may become
// opaque (it shows see-through until then: the page draws only once its
// window shows). A plain browser has no such channel.
export function announceFirstScreen(): void {
  const channel = firstScreenChannel();
  if (!channel) return;
  // Not laid out first: forcing style and layout here held the window back
  // longer (~100 ms) than the paint it saved once shown.
  channel.postMessage('built');
  requestAnimationFrame(() => setTimeout(() => channel.postMessage('painted'), 0));
}

// Tells the desktop shell that the page's start has come to what the user is
// to see first: the start-up capture's picture framed, the question about a
// tall one asked, or its failure in the status line. A start that captured
// before the page existed shows its window only then, so that the window
// appears once, with its picture.
export function announceStartFramed(): void {
  const channel = firstScreenChannel();
  if (!channel) return;
  channel.postMessage('framed');
  // The window is shown now, see-through until its first frame is drawn:
  // the word on the first screen may have come while it was hidden.
  requestAnimationFrame(() => setTimeout(() => channel.postMessage('painted'), 0));
}
