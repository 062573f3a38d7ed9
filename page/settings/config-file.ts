// The optional JSON config file whose `outputFolder` and `imgSrcPrefix`
// overwrite the dialog's fields, read through the shell.
import { invoke } from '../shell/core.js';
import { errorText } from '../errors.js';
import type { PageState } from '../state/page-state.js';
import { SETTING_KEYS, writeKey } from './storage.js';

export async function loadConfigFile(state: PageState): Promise<void> {
  const path = state.configPath.value;
  if (!state.desktop || path.trim() === '') return;
  let parsed: unknown;
  try {
    // The path goes to the shell exactly as typed: spaces may be part of it.
    const text = await invoke<string>('read_text_file', { path });
    // The shell hands over the text as stored; a byte-order mark, which some
    // editors write, is no JSON.
    parsed = JSON.parse(text.startsWith('\uFEFF') ? text.slice(1) : text);
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) {
      throw new Error('the file does not hold a JSON object');
    }
  } catch (failure) {
    state.status.value = `Could not read config: ${errorText(failure)}`;
    return;
  }
  const { outputFolder, imgSrcPrefix } = parsed as Record<string, unknown>;
  if (typeof outputFolder === 'string') {
    state.outputFolder.value = outputFolder;
    writeKey(state.store, SETTING_KEYS.outputFolder, outputFolder);
  }
  if (typeof imgSrcPrefix === 'string') {
    state.imgSrcPrefix.value = imgSrcPrefix;
    writeKey(state.store, SETTING_KEYS.imgSrcPrefix, imgSrcPrefix);
  }
}

// The config loads on its own exactly once: the first time in the page's
// life that its path is not blank (at start for a stored path, else at the
// first keystroke or pick that makes it non-blank). In browser mode that one
// chance passes without loading.
export async function maybeAutoLoadConfig(state: PageState): Promise<void> {
  if (state.configAutoLoadDone.value || state.configPath.value.trim() === '') return;
  state.configAutoLoadDone.value = true;
  await loadConfigFile(state);
}
