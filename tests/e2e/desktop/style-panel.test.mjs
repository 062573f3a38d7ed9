// The style panel in the real app: a stroke drawn over the screenshot,
// turned red with the panel's swatch, is red in the saved JPEG.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { filePixel, nearColour, stubCaptureTool } from '../lib/capture-stub.mjs';
import { editorCall as call, makeHome, startApp, until } from '../lib/desktop.mjs';
import { encodePoints } from '../lib/draw-points.mjs';

const W = 800;
const H = 500;
const WHITE = [255, 255, 255];

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

const text = (app, css) => app.exec('return document.querySelector(arguments[0])?.textContent ?? null', css);

test('a stroke turned red in the style panel is red in the saved JPEG', async () => {
  const home = makeHome();
  mkdirSync(join(home, 'tmp'));
  const app = await startApp(
    home,
    { MARKLEAF_CAPTURE_COMMAND: stubCaptureTool(home, W, H, () => WHITE), TMPDIR: join(home, 'tmp') },
    { binary: variant.binary },
  );
  try {
    await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
    await until('the framed screenshot', async () => (await call(app, 'getShape', { id: 'shape:screenshot-frame' }))?.props.w === W);
    // An orange stroke across the screenshot at page y 200.
    const points = Array.from({ length: 41 }, (_, k) => ({ x: k * 10, y: 0 }));
    await call(app, 'createShapes', {
      shapes: [
        {
          id: 'shape:stroke',
          type: 'draw',
          x: 100,
          y: 200,
          parentId: 'shape:screenshot-frame',
          props: { color: 'orange', size: 'xl', isComplete: true, segments: [{ type: 'free', path: encodePoints(points) }] },
        },
      ],
    });
    await call(app, 'setCurrentTool', { id: 'select' });
    await call(app, 'select', { ids: ['shape:stroke'] });
    await app.click('.penvas-style-toggle');
    await until('the panel to show the stroke', async () =>
      app.exec('return document.querySelector(\'[data-testid="style-panel"] button[aria-label="Orange"][aria-pressed="true"]\') !== null'),
    );
    await app.click('[data-testid="style-panel"] button[aria-label="Red"]');
    assert.equal((await call(app, 'getShape', { id: 'shape:stroke' })).props.color, 'red');

    await app.exec("window.__markleafTest.state.outputFolder.value = '~/shots'");
    await until('the Save label', async () => (await text(app, '.sa-button--primary')) === 'Save JPEG');
    await app.click('.sa-button--primary');
    const folder = join(home, 'shots');
    const name = await until('the saved file', () => existsSync(folder) && readdirSync(folder).find((n) => !n.startsWith('.')));
    const file = join(folder, name);
    const stroke = filePixel(file, 300, 200);
    assert.ok(nearColour(stroke, [224, 49, 49], 40), `red stroke in the JPEG: ${stroke}`);
    assert.ok(nearColour(filePixel(file, 300, 100), WHITE), 'the screenshot around it');
  } finally {
    await app.close();
  }
});
