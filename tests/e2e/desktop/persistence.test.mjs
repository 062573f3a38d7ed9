import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

import { makeHome, moveWindow, startApp, stateFile, windowGeometry } from '../lib/desktop.mjs';

test('a moved window comes back where it was left, the earlier place kept as prev_x/prev_y', async () => {
  const home = makeHome();
  let app = await startApp(home);
  let before;
  try {
    const id = await app.windowId();
    before = windowGeometry(id);
    moveWindow(id, 310, 170);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
  const saved = JSON.parse(readFileSync(stateFile(home), 'utf8')).main;
  assert.deepEqual([saved.x, saved.y, saved.prev_x, saved.prev_y], [310, 170, before.x, before.y]);

  app = await startApp(home);
  try {
    const geometry = windowGeometry(await app.windowId());
    assert.deepEqual([geometry.x, geometry.y, geometry.width, geometry.height], [310, 170, 1200, 800]);
  } finally {
    await app.close();
  }
});

test('a corrupt state file is a first start and is replaced at exit', async () => {
  const home = makeHome();
  mkdirSync(dirname(stateFile(home)), { recursive: true });
  writeFileSync(stateFile(home), '{ "main": { "width": 12');
  const app = await startApp(home);
  try {
    const geometry = windowGeometry(await app.windowId());
    assert.deepEqual([geometry.width, geometry.height], [1200, 800]);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
  const saved = JSON.parse(readFileSync(stateFile(home), 'utf8'));
  assert.equal(saved.main.width, 1200);
  assert.equal(saved.main.visible, true);
});

test('a record off every monitor restores the size but not the place, and a window hidden at exit still shows', async () => {
  const home = makeHome();
  mkdirSync(dirname(stateFile(home)), { recursive: true });
  const record = { width: 900, height: 700, x: 4000, y: 3000, prev_x: 4000, prev_y: 3000 };
  const flags = { maximized: false, visible: false, decorated: true, fullscreen: false };
  writeFileSync(stateFile(home), JSON.stringify({ main: { ...record, ...flags } }, null, 2));
  const app = await startApp(home);
  try {
    const geometry = windowGeometry(await app.windowId());
    assert.deepEqual([geometry.width, geometry.height], [900, 700]);
    assert.ok(geometry.x < 1920 && geometry.y < 1080, `placed on screen, not at ${geometry.x},${geometry.y}`);
  } finally {
    await app.close();
  }
});

test('local storage survives a restart, even when set just before quitting', async () => {
  const home = makeHome();
  let app = await startApp(home);
  try {
    await app.exec('localStorage.setItem("sa.outputFolder", "~/Pictures/shots")');
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
  app = await startApp(home);
  try {
    assert.equal(await app.exec('return localStorage.getItem("sa.outputFolder")'), '~/Pictures/shots');
  } finally {
    await app.close();
  }
});
