import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, startApp, until } from '../lib/desktop.mjs';

const findWindow = (title) =>
  until(`the "${title}" panel`, () => {
    try {
      return execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8' }).trim();
    } catch {
      return null;
    }
  });

const type = (id, ...steps) => {
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  for (const step of steps)
    execFileSync('xdotool', step.key ? ['key', '--clearmodifiers', step.key] : ['type', '--delay', '20', step.text]);
};

// Starts the call without waiting; the page's promise settles when the panel closes.
const openPanel = (app, options) =>
  app.exec(`window.choice = undefined;
    window.__SHELL_INTERNALS__.invoke('plugin:dialog|open', { options: arguments[0] })
      .then((ok) => { window.choice = { ok }; }, (err) => { window.choice = { err }; });`, options);
const choice = (app) => until('the answer', () => app.exec('return window.choice ?? null'));

test('the open panel answers the chosen folder or JSON file, and null when cancelled', async () => {
  const home = makeHome();
  mkdirSync(join(home, 'shots'));
  writeFileSync(join(home, 'settings.json'), '{}');
  const app = await startApp(home);
  try {
    await openPanel(app, { multiple: false, directory: true, title: 'Output folder', defaultPath: home });
    type(await findWindow('Output folder'), { key: 'Escape' });
    assert.deepEqual(await choice(app), { ok: null });

    await openPanel(app, { multiple: false, directory: true, title: 'Output folder', defaultPath: home });
    type(await findWindow('Output folder'), { key: 'ctrl+l' }, { text: join(home, 'shots') }, { key: 'Return' });
    assert.deepEqual(await choice(app), { ok: join(home, 'shots') });

    await openPanel(app, {
      multiple: false,
      title: 'Config file',
      filters: [{ name: 'JSON', extensions: ['json'] }],
      defaultPath: home,
    });
    type(await findWindow('Config file'), { key: 'ctrl+l' }, { text: join(home, 'settings.json') }, { key: 'Return' });
    assert.deepEqual(await choice(app), { ok: join(home, 'settings.json') });
  } finally {
    await app.close();
  }
});
