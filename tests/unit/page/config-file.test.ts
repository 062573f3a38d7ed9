import { test } from 'node:test';
import assert from 'node:assert/strict';

import { loadConfigFile } from '../../../page/settings/config-file';
import { setConfigPath } from '../../../page/settings/settings-actions';
import { createPageState, type PageState } from '../../../page/state/page-state';

// A desktop page whose shell serves `files` through read_text_file.
function desktopPage(files: Record<string, string>, stored: Partial<Record<string, string>> = {}) {
  const reads: unknown[] = [];
  (globalThis as { window?: unknown }).window = {
    __SHELL_INTERNALS__: {
      invoke: async (cmd: string, args: { path: string }) => {
        assert.equal(cmd, 'read_text_file');
        reads.push(args.path);
        const text = files[args.path];
        if (text === undefined) throw 'Could not read file: No such file or directory (os error 2)';
        return text;
      },
    },
  };
  const data: Record<string, string> = {};
  const store = { getItem: (k: string) => data[k] ?? null, setItem: (k: string, v: string) => void (data[k] = v) };
  const state = createPageState(true, store, {
    format: 'jpeg',
    outputFolder: stored.outputFolder ?? 'old',
    imgSrcPrefix: stored.imgSrcPrefix ?? 'old/',
    configFile: stored.configFile ?? '',
  });
  return { state, reads, data };
}

const settled = () => new Promise((ok) => setTimeout(ok, 0));
const fields = (state: PageState) => [state.outputFolder.value, state.imgSrcPrefix.value, state.status.value];

test('a config file sets the text values it gives, stores them, and ignores everything else', async () => {
  const cases: [string, (string | null)[]][] = [
    ['{"outputFolder": "~/blog/img", "imgSrcPrefix": "/img/posts/", "format": "png"}', ['~/blog/img', '/img/posts/', null]],
    ['{"outputFolder": 42}', ['old', 'old/', null]],
    ['{"imgSrcPrefix": "/i/", "outputFolder": null}', ['old', '/i/', null]],
    ['{}', ['old', 'old/', null]],
    // Some editors start a UTF-8 file with a byte-order mark.
    ['\uFEFF{"outputFolder": "~/bom"}', ['~/bom', 'old/', null]],
  ];
  for (const [text, expected] of cases) {
    const { state, data } = desktopPage({ ' /cfg.json': text }, { configFile: ' /cfg.json' });
    await loadConfigFile(state);
    assert.deepEqual(fields(state), expected, text);
    if (expected[0] !== 'old') assert.equal(data['sa.outputFolder'], expected[0]);
  }
});

test('unreadable, malformed or non-object config files report "Could not read config: " and change nothing', async () => {
  const cases: [string | undefined, RegExp][] = [
    [undefined, /^Could not read config: Could not read file: No such file or directory \(os error 2\)$/],
    ['{"outputFolder": ', /^Could not read config: .*JSON/],
    ['null', /^Could not read config: the file does not hold a JSON object$/],
    ['["/x"]', /^Could not read config: the file does not hold a JSON object$/],
  ];
  for (const [text, message] of cases) {
    const { state } = desktopPage(text === undefined ? {} : { '/c.json': text }, { configFile: '/c.json' });
    await loadConfigFile(state);
    assert.equal(state.outputFolder.value, 'old');
    assert.match(state.status.value ?? '', message);
  }
});

test('the config loads on its own once: at the first keystroke that makes its path non-blank', async () => {
  const { state, reads } = desktopPage({});
  setConfigPath(state, ' ');
  await settled();
  assert.deepEqual(reads, []);
  setConfigPath(state, ' /');
  await settled();
  assert.deepEqual(reads, [' /']);
  assert.match(state.status.value ?? '', /^Could not read config: /);
  setConfigPath(state, ' /a.json');
  await settled();
  assert.deepEqual(reads, [' /']);
});

test('in browser mode the config file is never read, and its one automatic chance passes', async () => {
  const { state, reads } = desktopPage({ '/c.json': '{"outputFolder":"x"}' });
  const browser = { ...state, desktop: false };
  setConfigPath(browser, '/c.json');
  await settled();
  await loadConfigFile(browser);
  assert.deepEqual(reads, []);
  assert.equal(browser.configAutoLoadDone.value, true);
});
