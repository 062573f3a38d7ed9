// Shapes copied and pasted with Ctrl+C and Ctrl+V in the real app: the keys
// go through the window's Edit menu and the system clipboard, which other
// programs read as the shapes' text and the wrapped payload.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { stubCaptureTool } from '../lib/capture-stub.mjs';
import { editorCall as call, makeHome, startApp, until } from '../lib/desktop.mjs';

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

const key = (id, combo) => {
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  execFileSync('xdotool', ['key', '--clearmodifiers', combo]);
};
// What the system clipboard holds as `type`; '' until it holds that type.
const clipboard = (type) => {
  try {
    return execFileSync('xclip', ['-selection', 'clipboard', '-o', '-t', type], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
};

test('a text shape copied with Ctrl+C is on the system clipboard and Ctrl+V pastes a copy', async () => {
  const home = makeHome();
  mkdirSync(join(home, 'tmp'));
  const app = await startApp(
    home,
    { MARKLEAF_CAPTURE_COMMAND: stubCaptureTool(home, 400, 300, () => [255, 255, 255]), TMPDIR: join(home, 'tmp') },
    { binary: variant.binary },
  );
  try {
    await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
    await until('the framed screenshot', async () => (await call(app, 'getShape', { id: 'shape:screenshot-frame' }))?.props.w === 400);
    const richText = await call(app, 'plainTextToRichText', { text: 'Look here' });
    await call(app, 'createShapes', { shapes: [{ id: 'shape:note', type: 'text', x: 600, y: 100, props: { richText } }] });
    await call(app, 'setCurrentTool', { id: 'select' });
    await call(app, 'select', { ids: ['shape:note'] });
    await app.exec('document.querySelector(".penvas-canvas").focus()');
    const id = await app.windowId();

    key(id, 'ctrl+c');
    assert.equal(await until('the copy on the clipboard', () => clipboard('text/plain') === 'Look here' && 'Look here'), 'Look here');
    // WebKit writes the element back with styles of its own; the payload is intact.
    assert.match(clipboard('text/html'), /<div data-penvas[^>]*>\{"type":"application\/penvas","kind":"content","version":3/);

    key(id, 'ctrl+v');
    const texts = await until('the pasted copy', async () => {
      const ids = await call(app, 'getCurrentPageShapeIds');
      const shapes = await Promise.all(ids.map((shapeId) => call(app, 'getShape', { id: shapeId })));
      const found = shapes.filter((s) => s.type === 'text' && !s.id.startsWith('shape:screenshot-'));
      return found.length === 2 && found;
    });
    const copy = texts.find((s) => s.id !== 'shape:note');
    assert.deepEqual(copy.props.richText, richText);
    assert.deepEqual(await call(app, 'getSelectedShapeIds'), [copy.id]);
  } finally {
    await app.close();
  }
});
