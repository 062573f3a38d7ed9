// The editor mends in the real app: the frame's heading reads in full over a
// 1600 px capture; capture, stroke, capture again, then undo and redo three
// times each leave the new screenshot (and the saved file) clean; Enter on
// the frame renames it and the editor goes on; Escape mid-drag puts a
// stroke back.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { editorCall as call, makeHome, screenshotWhenStill, startApp, until } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const W = 1600;
const H = 900;
const BLUE = [32, 80, 160];
const FRAME = 'shape:screenshot-frame';

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

function captureTool(home) {
  const tool = join(home, 'capture-tool');
  writeFileSync(tool, `#!/bin/sh\ncp "$HOME/shot.png" "$1"\necho ran >>"$HOME/captures"\n`);
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), makePng(W, H, () => BLUE));
  return tool;
}

function pixel(file, x, y) {
  const out = execFileSync('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], { encoding: 'utf8' });
  const match = /\((\d+(?:\.\d+)?),(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)/.exec(out.split('\n')[1]);
  return match.slice(1, 4).map((v) => Math.round(Number(v)));
}

async function cameraAtRest(app) {
  let last = '';
  let still = 0;
  await until('the camera to rest', async () => {
    const key = JSON.stringify(await call(app, 'getCamera'));
    still = key === last ? still + 1 : 0;
    last = key;
    return still >= 3;
  });
}

const strokes = (app) =>
  app.exec(`const e = window.__markleafTest.editor();
    return e.getCurrentPageShapeIds().filter((id) => e.getShape(id).type === 'draw');`);

async function key(app, combo) {
  const id = await app.windowId();
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  execFileSync('xdotool', ['key', '--clearmodifiers', combo]);
  await new Promise((ok) => setTimeout(ok, 150));
}

test('in the real app: a whole heading, no stroke carried onto a new capture, a renamed frame, Escape mid-drag', async () => {
  const home = makeHome();
  const tmp = join(home, 'tmp');
  mkdirSync(tmp);
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: captureTool(home), TMPDIR: tmp }, { binary: variant.binary });
  try {
    await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
    await until('the framed screenshot', async () => (await call(app, 'getShape', { id: FRAME }))?.props.w === W);
    await cameraAtRest(app);
    await app.whenPainted();
    const heading = await until('the heading drawn', () =>
      app.exec(`return document.querySelector('[data-shape-id="${FRAME}"] .penvas-frame-heading text')?.textContent ?? null`),
    );
    assert.equal(heading, 'Frame');
    // The web view paints the canvas a moment after its DOM is ready.
    await new Promise((ok) => setTimeout(ok, 1500));
    await screenshotWhenStill('/tmp/markleaf-app-heading.png');

    // Capture, stroke, capture again, three undos and three redos.
    const from = await call(app, 'pageToScreen', { x: 100, y: 300 });
    const to = await call(app, 'pageToScreen', { x: 700, y: 300 });
    await app.pointerStroke(from, to, 20);
    await until('the stroke', async () => (await strokes(app)).length === 1);
    await app.click('button[title="Hide the app and capture a region of the screen"]');
    await until('the second capture', () => existsSync(join(home, 'captures')) && execFileSync('wc', ['-l', join(home, 'captures')], { encoding: 'utf8' }).startsWith('2'));
    await until('the stroke gone with the old frame', async () => (await strokes(app)).length === 0);
    for (let i = 0; i < 3; i++) await key(app, 'ctrl+z');
    for (let i = 0; i < 3; i++) await key(app, 'ctrl+shift+z');
    assert.deepEqual(await strokes(app), []);

    await app.click('button[aria-label="Settings"]');
    await app.type('input[aria-label="Output folder"]', '~/shots');
    await app.click('.sa-about-actions button');
    await app.click('.sa-button--primary');
    const folder = join(home, 'shots');
    const name = await until('the saved file', () => existsSync(folder) && readdirSync(folder).find((n) => !n.startsWith('.')));
    const file = join(folder, name);
    for (const [x, y] of [[100, 300], [400, 300], [700, 300]]) {
      const [r, g, b] = pixel(file, x, y);
      assert.ok(Math.abs(r - BLUE[0]) < 24 && Math.abs(g - BLUE[1]) < 24 && Math.abs(b - BLUE[2]) < 24, `no stroke at ${x},${y}: ${[r, g, b]}`);
    }
    await app.click('[role="dialog"][aria-label="Image saved"] .sa-button--primary');

    // Enter on the selected frame renames it; the editor keeps working.
    await call(app, 'setCurrentTool', { id: 'select' });
    await call(app, 'setSelectedShapes', { ids: [FRAME] });
    await app.exec('document.querySelector(".penvas-canvas").focus()');
    await key(app, 'Return');
    await until('the name field', () => app.exec('return document.querySelector(".penvas-name-editor") !== null'));
    for (const letter of 'Login') await key(app, letter === 'L' ? 'shift+l' : letter);
    await key(app, 'Return');
    assert.equal((await call(app, 'getShape', { id: FRAME })).props.name, 'Login');
    assert.equal(await call(app, 'getCrashError'), null);
    await screenshotWhenStill('/tmp/markleaf-app-renamed.png');

    // Escape in the middle of dragging a stroke puts it back.
    await call(app, 'setCurrentTool', { id: 'draw' });
    await app.pointerStroke(from, to, 20);
    const [stroke] = await until('a stroke', async () => {
      const ids = await strokes(app);
      return ids.length === 1 && ids;
    });
    const before = await call(app, 'getShape', { id: stroke });
    await call(app, 'setCurrentTool', { id: 'select' });
    const grab = await call(app, 'pageToScreen', { x: 400, y: 300 });
    const drop = await call(app, 'pageToScreen', { x: 400, y: 600 });
    const at = (k) => ({ x: Math.round(grab.x), y: Math.round(grab.y + ((drop.y - grab.y) * k) / 10) });
    const pause = { type: 'pause', duration: 16 };
    const drag = (withEscape) => [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', duration: 0, ...at(0) },
          { type: 'pointerDown', button: 0 },
          ...Array.from({ length: 10 }, (_, k) => ({ type: 'pointerMove', duration: 16, ...at(k + 1) })),
          { type: 'pause', duration: 100 },
          { type: 'pointerUp', button: 0 },
        ],
      },
      ...(withEscape
        ? [{ type: 'key', id: 'keys', actions: [...Array(12).fill(pause), { type: 'keyDown', value: '\uE00C' }, { type: 'keyUp', value: '\uE00C' }] }]
        : []),
    ];
    // Press, drag, Escape while the button is still held, then release.
    await app.actions(drag(true));
    const after = await call(app, 'getShape', { id: stroke });
    assert.deepEqual([after.x, after.y], [before.x, before.y]);
    // The same drag without Escape does move it.
    await app.actions(drag(false));
    assert.notEqual((await call(app, 'getShape', { id: stroke })).y, before.y);
  } finally {
    await app.close();
  }
});
