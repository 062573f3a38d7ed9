// The four settings as the web view's local storage keeps them. Storage may
// be missing or throw (disabled, full, private mode): reads then fall back to
// the defaults and writes are dropped, never reported.
import { parseFormat, type ExportFormat } from './export-format.js';

export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export const SETTING_KEYS = {
  format: 'sa.format',
  outputFolder: 'sa.outputFolder',
  imgSrcPrefix: 'sa.imgSrcPrefix',
  configFile: 'sa.configFile',
} as const;

export interface Settings {
  format: ExportFormat;
  outputFolder: string;
  imgSrcPrefix: string;
  configFile: string;
}

export function browserStore(): KeyValueStore | null {
  try {
    return window.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readKey(store: KeyValueStore | null, key: string, fallback: string): string {
  if (!store) return fallback;
  try {
    return store.getItem(key) ?? fallback;
  } catch {
    return fallback;
  }
}

export function writeKey(store: KeyValueStore | null, key: string, value: string): void {
  if (!store) return;
  try {
    store.setItem(key, value);
  } catch {
    // A full or disabled storage only costs persistence; the page keeps working.
  }
}

// Reads the settings and writes them straight back, so a missing or invalid
// stored value is replaced by the one in use.
export function loadSettings(store: KeyValueStore | null): Settings {
  const settings: Settings = {
    format: parseFormat(readKey(store, SETTING_KEYS.format, 'jpeg')),
    outputFolder: readKey(store, SETTING_KEYS.outputFolder, ''),
    imgSrcPrefix: readKey(store, SETTING_KEYS.imgSrcPrefix, ''),
    configFile: readKey(store, SETTING_KEYS.configFile, ''),
  };
  for (const name of Object.keys(SETTING_KEYS) as (keyof Settings)[]) {
    writeKey(store, SETTING_KEYS[name], settings[name]);
  }
  return settings;
}
