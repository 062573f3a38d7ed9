// Every settings change goes through here: it takes effect at once and is
// written to storage on the same keystroke (the dialog has no apply step).
import type { ExportFormat } from './export-format.js';
import type { PageState } from '../state/page-state.js';
import { maybeAutoLoadConfig } from './config-file.js';
import { SETTING_KEYS, writeKey } from './storage.js';

export function setFormat(state: PageState, format: ExportFormat): void {
  state.format.value = format;
  writeKey(state.store, SETTING_KEYS.format, format);
}

export function setOutputFolder(state: PageState, folder: string): void {
  state.outputFolder.value = folder;
  writeKey(state.store, SETTING_KEYS.outputFolder, folder);
}

export function setImgSrcPrefix(state: PageState, prefix: string): void {
  state.imgSrcPrefix.value = prefix;
  writeKey(state.store, SETTING_KEYS.imgSrcPrefix, prefix);
}

export function setConfigPath(state: PageState, path: string): void {
  state.configPath.value = path;
  writeKey(state.store, SETTING_KEYS.configFile, path);
  void maybeAutoLoadConfig(state);
}
