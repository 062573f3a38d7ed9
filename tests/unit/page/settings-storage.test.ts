import { test } from 'node:test';
import assert from 'node:assert/strict';

import { loadSettings, type KeyValueStore } from '../../../page/settings/storage';

function memoryStore(initial: Record<string, string>): KeyValueStore & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    getItem: (key) => (key in data ? data[key]! : null),
    setItem: (key, value) => {
      data[key] = value;
    },
  };
}

test('start reads the four keys, replaces an unknown format by jpeg and writes every value back', () => {
  const store = memoryStore({ 'sa.format': 'gif', 'sa.outputFolder': '  ~/shots ', 'sa.configFile': ' /a.json' });
  const settings = loadSettings(store);
  assert.deepEqual(settings, { format: 'jpeg', outputFolder: '  ~/shots ', imgSrcPrefix: '', configFile: ' /a.json' });
  assert.deepEqual(store.data, {
    'sa.format': 'jpeg',
    'sa.outputFolder': '  ~/shots ',
    'sa.imgSrcPrefix': '',
    'sa.configFile': ' /a.json',
  });
  assert.equal(loadSettings(memoryStore({ 'sa.format': 'webp' })).format, 'webp');
});

test('a storage that throws or is missing gives the defaults and never fails the start', () => {
  const broken: KeyValueStore = {
    getItem: () => {
      throw new Error('SecurityError');
    },
    setItem: () => {
      throw new Error('QuotaExceededError');
    },
  };
  const defaults = { format: 'jpeg', outputFolder: '', imgSrcPrefix: '', configFile: '' };
  assert.deepEqual(loadSettings(broken), defaults);
  assert.deepEqual(loadSettings(null), defaults);
});
