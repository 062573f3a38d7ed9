// Files in odd states at the names the app reads at every start: the start
// goes on, and the user is told what could not be read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { closeSync, ftruncateSync, mkdirSync, openSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, startApp, stateFile, until, windowGeometry } from '../lib/desktop.mjs';

const status = (app) => app.exec('return document.querySelector(".sa-status")?.textContent ?? null');

test('a config path naming a pipe, a device or a huge file answers at once with the reason', async () => {
  const home = makeHome();
  execFileSync('mkfifo', [join(home, 'pipe.json')]);
  const huge = openSync(join(home, 'huge.json'), 'w');
  ftruncateSync(huge, 100 * 1024 * 1024);
  closeSync(huge);
  const app = await startApp(home);
  try {
    for (const [path, reason] of [
      ['~/pipe.json', 'not a regular file'],
      ['/dev/zero', 'not a regular file'],
      ['~/huge.json', 'larger than 16 MiB'],
    ]) {
      await app.exec('localStorage.clear(); localStorage.setItem("sa.configFile", arguments[0]);', path);
      // The page reads the stored path as it starts.
      await app.reload();
      await until(`the message for ${path}`, async () => (await status(app)) !== null);
      assert.equal(await status(app), `Could not read config: Could not read file: ${reason}`, path);
      // Still answering: a click opens the settings.
      await app.click('button[aria-label="Settings"]');
      await until('the settings dialog', () => app.exec('return document.querySelector(\'[role="dialog"]\') !== null'));
    }
  } finally {
    await app.close();
  }
});

test('a window-state file that is a directory or a pipe starts as a first start; an enormous size is held to the screen', async () => {
  for (const make of [(file) => mkdirSync(file, { recursive: true }), (file) => execFileSync('mkfifo', [file])]) {
    const home = makeHome();
    mkdirSync(join(stateFile(home), '..'), { recursive: true });
    make(stateFile(home));
    const app = await startApp(home);
    try {
      const { width, height } = windowGeometry(await app.windowId());
      assert.deepEqual([width, height], [1200, 800]);
    } finally {
      await app.close();
    }
  }

  const home = makeHome();
  mkdirSync(join(stateFile(home), '..'), { recursive: true });
  writeFileSync(
    stateFile(home),
    JSON.stringify({
      main: { width: 100000, height: 100000, x: 0, y: 0, prev_x: 0, prev_y: 0, maximized: false, visible: true, decorated: true, fullscreen: false },
    }),
  );
  const app = await startApp(home);
  try {
    // The test display is one 1920 × 1080 screen with nothing reserved.
    const geometry = windowGeometry(await app.windowId());
    assert.ok(geometry.width <= 1920 && geometry.height <= 1080, JSON.stringify(geometry));
    assert.equal(await app.quit(), 0);
    const saved = JSON.parse(readFileSync(stateFile(home), 'utf8')).main;
    assert.ok(saved.width <= 1920 && saved.height <= 1080, JSON.stringify(saved));
  } finally {
    await app.close();
  }
});
