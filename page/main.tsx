import './app.css';
import { render } from 'preact';

import { installFontFaces } from '../editor/web/host/fonts.js';

import type { PageActions } from './actions.js';
import { App } from './app.js';
import { askHalve, showImageSaved } from './dialogs/dialog-api.js';
import { EditorView } from './editor/editor-view.js';
import { loadCore } from './editor/load-core.js';
import { listenForMenuHistory } from './editor/menu-history.js';
import { detectDesktop } from './env.js';
import { copyToClipboard } from './export/copy.js';
import { saveOrDownload } from './export/save.js';
import { watchForFirstMount } from './import/auto-capture.js';
import { captureScreenshot, listenForPaste, pasteScreenshot } from './import/entry-points.js';
import { openImageFile } from './import/open-image.js';
import { editDrawing, enterPreview } from './preview/preview-actions.js';
import { askHowThePageStarted, keepRecoveryCopies } from './recovery/recovery-copy.js';
import { PreviewView } from './preview/preview-view.js';
import { browserStore, loadSettings } from './settings/storage.js';
import { announceFirstScreen } from './start.js';
import { createPageState } from './state/page-state.js';
import { showToast } from './state/toast.js';

// Set by tools/build-page.mjs; false in every shipped build, which then
// drops the block below entirely.
declare const __MARKLEAF_TEST_HOOKS__: boolean;

// Marks on the page's timeline, for timing the start (MARKLEAF_TRACE=1).
performance.mark('markleaf:page-module');

// The core's module is fetched and compiled while the toolbar is built and
// drawn; the editor's mount takes the same promise. A failure here is the
// mount's to report.
loadCore().catch(() => undefined);

const store = browserStore();
const state = createPageState(detectDesktop(), store, loadSettings(store));

if (__MARKLEAF_TEST_HOOKS__) {
  // End-to-end test builds only: reach what the import and export flows
  // will open, before those flows exist.
  window.__markleafTest = {
    state,
    askHalve: (w, h) => askHalve(state, w, h),
    showImageSaved: (filename) => showImageSaved(state, filename),
    showToast: (text) => showToast(state, text),
    ensureEditor: async () => {
      // The canvas mounts its own editor a moment after load; wait for it.
      const deadline = Date.now() + 3000;
      while (!state.editor.value && Date.now() < deadline) await new Promise((ok) => setTimeout(ok, 50));
      if (state.editor.value) return;
      const { loadPenvas, createBrowserHost } = await import('../editor/web/index.js');
      const core = await loadPenvas('/penvas.js');
      state.editor.value = core.createEditor(createBrowserHost());
      state.editorMounted.value = true;
    },
    editor: () => state.editor.value,
  };
}

const actions: PageActions = {
  capture: () => captureScreenshot(state),
  paste: () => pasteScreenshot(state),
  openImage: (file) => openImageFile(state, file),
  saveOrDownload: () => saveOrDownload(state),
  copyToClipboard: () => copyToClipboard(state),
  preview: () => enterPreview(state),
  editDrawing: () => editDrawing(state),
};
// These live as long as the page.
askHowThePageStarted(state);
listenForPaste(state);
watchForFirstMount(state);
keepRecoveryCopies(state);
listenForMenuHistory(state);

const root = document.getElementById('app');
const canvas = { editor: <EditorView state={state} />, preview: <PreviewView state={state} /> };
if (root) render(<App state={state} actions={actions} canvas={canvas} />, root);
performance.mark('markleaf:first-screen');
announceFirstScreen();
// The text faces are decoded on the page's thread: after the first frame,
// not before it. The mount waits for them and for the core, which takes longer.
requestAnimationFrame(() => setTimeout(() => void installFontFaces(), 0));
