// The main job in the real app: capture through a stub tool, the framed
// screenshot with its stamps, a stroke over it, Save JPEG into the folder set
// in Settings, Copy to Clipboard onto the real clipboard, and a save from the
// preview.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { editorCall as call, makeHome, startApp, until } from '../lib/desktop.mjs';
import { encodePoints } from '../lib/draw-points.mjs';
import { makePng } from '../lib/png-make.mjs';
import { pngChunks, pngSize } from '../lib/png-info.mjs';

const W = 1600;
const H = 900;
// Blue with a white block, so the saved file shows the screenshot's own pixels.
const BLUE = [32, 80, 160];
const shotColour = (x, y) => (x >= 100 && x < 300 && y >= 100 && y < 300 ? [255, 255, 255] : BLUE);

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

// The capture tool: copies the prepared PNG (mode "png") or exits without a
// file (mode "cancel"), and leaves a mark that it ran.
function stubCaptureTool(home, mode) {
  const tool = join(home, 'capture-tool');
  writeFileSync(
    tool,
    `#!/bin/sh
if [ "$(cat "$HOME/capture-mode")" = png ]; then cp "$HOME/shot.png" "$1"; fi
touch "$HOME/capture-ran"
`,
  );
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'capture-mode'), mode);
  writeFileSync(join(home, 'shot.png'), makePng(W, H, shotColour));
  return tool;
}

async function startWithCapture(mode) {
  const home = makeHome();
  const tmp = join(home, 'tmp');
  mkdirSync(tmp);
  const app = await startApp(
    home,
    { MARKLEAF_CAPTURE_COMMAND: stubCaptureTool(home, mode), TMPDIR: tmp },
    { binary: variant.binary },
  );
  // Puts the editor in place unless the page has mounted its own; either way
  // its first mount starts the automatic capture.
  await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
  return app;
}

const text = (app, css) => app.exec('return document.querySelector(arguments[0])?.textContent ?? null', css);

// The colour of a pixel of an image file, as [r, g, b].
function pixel(file, x, y) {
  const out = execFileSync('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], { encoding: 'utf8' });
  const match = /\((\d+(?:\.\d+)?),(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)/.exec(out.split('\n')[1]);
  return match.slice(1, 4).map((v) => Math.round(Number(v)));
}
const near = (actual, expected, tolerance = 24) => actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);

// A horizontal orange stroke across the white block and the blue around it,
// at page y 200 from x 50 to x 450: drawn with the draw tool through real
// pointer input when the page has one, else created through the editor.
async function drawStroke(app) {
  const tool = await app.exec('try { return window.__markleafTest.editor().call("getCurrentToolId") } catch { return null }');
  if (tool === 'draw') {
    // The import frames the screenshot with a camera animation; the 1600 px
    // shot and its stamps cannot show at 100 %: aim once the camera has
    // zoomed out and come to rest.
    let last = '';
    let still = 0;
    await until('the camera to frame the screenshot and rest', async () => {
      const camera = await call(app, 'getCamera');
      const key = JSON.stringify(camera);
      still = key === last && camera.z < 1 ? still + 1 : 0;
      last = key;
      return still >= 3;
    });
    const start = await call(app, 'pageToScreen', { x: 50, y: 200 });
    const end = await call(app, 'pageToScreen', { x: 450, y: 200 });
    await app.pointerStroke(start, end, 20);
  } else {
    const points = Array.from({ length: 41 }, (_, k) => ({ x: k * 8, y: 0 }));
    await call(app, 'createShapes', {
      shapes: [
        {
          id: 'shape:test-stroke',
          type: 'draw',
          x: 50,
          y: 200,
          parentId: 'shape:screenshot-frame',
          props: { color: 'orange', size: 'xl', isComplete: true, segments: [{ type: 'free', path: encodePoints(points) }] },
        },
      ],
    });
  }
  await until('the stroke in the frame', async () =>
    (await call(app, 'getSortedChildIdsForParent', { parentId: 'shape:screenshot-frame' })).length === 2,
  );
}

test('capture → framed screenshot with stamps → stroke → Save JPEG and Copy to Clipboard', async () => {
  const app = await startWithCapture('png');
  try {
    await until('the framed screenshot', async () => (await call(app, 'getShape', { id: 'shape:screenshot-frame' }))?.props.w === W);
    const image = await call(app, 'getShape', { id: 'shape:screenshot-image' });
    assert.deepEqual([image.parentId, image.isLocked, image.props.w, image.props.h], ['shape:screenshot-frame', true, W, H]);
    const stamps = [];
    for (const name of ['up', 'left', 'right', 'down']) {
      const id = `shape:screenshot-pointer-${name}`;
      stamps.push({ shape: await call(app, 'getShape', { id }), bounds: await call(app, 'getShapePageBounds', { id }) });
    }
    assert.deepEqual(stamps.map(({ shape }) => [shape.x, shape.props.scale]), Array(4).fill([1648, 2]));
    for (let k = 1; k < 4; k += 1) {
      assert.ok(Math.abs(stamps[k].shape.y - (stamps[k - 1].shape.y + stamps[k - 1].bounds.h) - 24) < 1e-9);
    }
    // Digit grouping follows the system locale: "1,600" in English, none
    // under the C locale of a bare test machine.
    assert.match(await text(app, '.sa-dims'), /^1,?600 × 900 px$/);
    assert.equal(await text(app, '.sa-status'), null);

    await drawStroke(app);

    // Save JPEG into the folder typed in Settings.
    await app.click('button[aria-label="Settings"]');
    await app.type('input[aria-label="Output folder"]', '~/shots');
    await app.click('.sa-about-actions button');
    await until('the Save label', async () => (await text(app, '.sa-button--primary')) === 'Save JPEG');
    await app.click('.sa-button--primary');
    const folder = join(app.home, 'shots');
    // The file is written under a hidden temporary name, then renamed.
    const name = await until('the saved file', () => existsSync(folder) && readdirSync(folder).find((n) => !n.startsWith('.')));
    assert.match(name, /^annotated-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\.jpg$/);
    const file = join(folder, name);
    await until('the Image saved dialog', () => app.exec('return document.querySelector(\'[role="dialog"][aria-label="Image saved"]\') !== null'));
    assert.equal(await text(app, '.sa-toast'), `Saved to ${file}`);
    const dialogText = await app.exec('return document.querySelector(\'[role="dialog"][aria-label="Image saved"]\').textContent');
    assert.ok(dialogText.includes(`<img src="${name}" />`), dialogText);
    assert.equal(execFileSync('identify', ['-format', '%m %w %h', file], { encoding: 'utf8' }), `JPEG ${W} ${H}`);
    assert.ok(near(pixel(file, 800, 600), BLUE), `screenshot blue at 800,600: ${pixel(file, 800, 600)}`);
    assert.ok(near(pixel(file, 200, 150), [255, 255, 255]), 'the white block');
    const stroke = pixel(file, 200, 200);
    assert.ok(stroke[0] > 180 && stroke[1] > 60 && stroke[1] < 160 && stroke[2] < 80, `orange stroke over the block: ${stroke}`);
    assert.ok(near(pixel(file, W - 2, 40), BLUE), 'no stamp: the frame ends where the screenshot does');
    await app.click('[role="dialog"][aria-label="Image saved"] .sa-button--primary');

    // Copy to Clipboard puts the frame's PNG on the real clipboard.
    await app.click('.sa-group--export .sa-button:nth-child(2)');
    await until('the copy toast', async () => (await text(app, '.sa-toast')) === 'Copied to clipboard');
    const png = execFileSync('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-o']);
    assert.deepEqual(pngSize(png), { width: W, height: H });
    assert.ok(pngChunks(png).some((c) => c.type === 'pHYs' && c.data.readUInt32BE(0) === 2835));
  } finally {
    await app.close();
  }
});

test('Preview, then Save JPEG from the preview writes the annotated file', async () => {
  const app = await startWithCapture('png');
  try {
    await until('the framed screenshot', async () => (await call(app, 'getShape', { id: 'shape:screenshot-frame' }))?.props.w === W);
    await drawStroke(app);
    await app.exec("window.__markleafTest.state.outputFolder.value = '~/shots'");
    await until('the Save label', async () => (await text(app, '.sa-button--primary')) === 'Save JPEG');

    await app.click('.sa-group--export .sa-button:nth-child(3)');
    await until('the preview image', () => app.exec('return document.querySelector(\'.sa-preview-area[data-phase="shown"]\') !== null'));
    assert.equal(await text(app, '.sa-group--export .sa-button:nth-child(3)'), 'Edit drawing');
    assert.equal(await app.exec('return document.querySelector(".penvas-canvas")'), null);
    await app.click('.sa-button--primary');
    const folder = join(app.home, 'shots');
    // The file is written under a hidden temporary name, then renamed.
    const name = await until('the saved file', () => existsSync(folder) && readdirSync(folder).find((n) => !n.startsWith('.')));
    const file = join(folder, name);
    await until('the Image saved dialog', () => app.exec('return document.querySelector(\'[role="dialog"][aria-label="Image saved"]\') !== null'));
    assert.equal(execFileSync('identify', ['-format', '%m %w %h', file], { encoding: 'utf8' }), `JPEG ${W} ${H}`);
    const stroke = pixel(file, 200, 200);
    assert.ok(stroke[0] > 180 && stroke[1] > 60 && stroke[1] < 160 && stroke[2] < 80, `orange stroke over the block: ${stroke}`);
    assert.ok(near(pixel(file, 800, 600), BLUE), `screenshot blue at 800,600: ${pixel(file, 800, 600)}`);
  } finally {
    await app.close();
  }
});

test('a cancelled capture at start leaves the canvas and the status line empty', async () => {
  const app = await startWithCapture('cancel');
  try {
    await until('the capture tool to run', () => existsSync(join(app.home, 'capture-ran')));
    await until('the window back', () => app.windowId());
    await new Promise((ok) => setTimeout(ok, 500));
    assert.deepEqual(await call(app, 'getCurrentPageShapeIds'), []);
    assert.equal(await text(app, '.sa-status'), null);
    assert.equal(await text(app, '.sa-dims'), null);
  } finally {
    await app.close();
  }
});
