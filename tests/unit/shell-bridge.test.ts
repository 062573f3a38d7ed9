import { test } from 'node:test';
import assert from 'node:assert/strict';

import { invoke } from '../../page/shell/core';
import { open } from '../../page/shell/dialog';

type Call = { cmd: string; args: Record<string, unknown>; options: unknown };

function fakeBridge(answer: unknown): Call[] {
  const calls: Call[] = [];
  (globalThis as { window?: unknown }).window = {
    __SHELL_INTERNALS__: {
      invoke: async (cmd: string, args: Record<string, unknown>, options: unknown) => {
        calls.push({ cmd, args, options });
        return answer;
      },
    },
  };
  return calls;
}

test('invoke forwards name, arguments (default {}) and options to the bridge', async () => {
  const calls = fakeBridge([137, 80]);
  assert.deepEqual(await invoke('read_clipboard_png'), [137, 80]);
  await invoke('read_text_file', { path: '~/a.json' }, { x: 1 });
  assert.deepEqual(calls, [
    { cmd: 'read_clipboard_png', args: {}, options: undefined },
    { cmd: 'read_text_file', args: { path: '~/a.json' }, options: { x: 1 } },
  ]);
});

test('open freezes its options and sends them under "options"', async () => {
  const calls = fakeBridge(null);
  const options = { directory: true, multiple: false, title: 'Choose output folder' };
  assert.equal(await open(options), null);
  assert.equal(calls[0]?.cmd, 'plugin:dialog|open');
  assert.deepEqual(calls[0]?.args, { options });
  assert.ok(Object.isFrozen(options));
});

test('invoke without the shell rejects instead of pretending', async () => {
  (globalThis as { window?: unknown }).window = {};
  await assert.rejects(invoke('quit'));
});
