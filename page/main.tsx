import './app.css';
import { render } from 'preact';

import { App } from './app.js';
import { askHalve, showImageSaved } from './dialogs/dialog-api.js';
import { EditorView } from './editor/editor-view.js';
import { detectDesktop } from './env.js';
import { browserStore, loadSettings } from './settings/storage.js';
import { createPageState } from './state/page-state.js';
import { showToast } from './state/toast.js';

// Set by tools/build-page.mjs; false in every shipped build, which then
// drops the block below entirely.
declare const __MARKLEAF_TEST_HOOKS__: boolean;

const store = browserStore();
const state = createPageState(detectDesktop(), store, loadSettings(store));

if (__MARKLEAF_TEST_HOOKS__) {
  // End-to-end test builds only: reach what the import and export flows
  // will open, before those flows exist.
  (window as unknown as Record<string, unknown>).__markleafTest = {
    state,
    askHalve: (w: number, h: number) => askHalve(state, w, h),
    showImageSaved: (filename: string) => showImageSaved(state, filename),
    showToast: (text: string) => showToast(state, text),
  };
}

const root = document.getElementById('app');
if (root) render(<App state={state} canvas={{ editor: <EditorView state={state} /> }} />, root);
