// The menu bar's Edit → Undo and Redo step the drawing's history in the real
// app, and a text field's own typing while it has focus.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { buildAppVariant } from '../lib/app-build.mjs';
import { editorCall as call, makeHome, startApp, until } from '../lib/desktop.mjs';

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

const strokes = (app) =>
  app.exec(`const e = window.__markleafTest.editor();
    return e.getCurrentPageShapeIds().filter((id) => e.getShape(id).type === 'draw').length;`);

// Opens the Edit menu by its mnemonic and picks the item by its own.
async function menu(app, item) {
  execFileSync('xdotool', ['windowfocus', '--sync', await app.windowId()]);
  execFileSync('xdotool', ['key', '--clearmodifiers', 'alt+e']);
  execFileSync('xdotool', ['key', '--clearmodifiers', item]);
}

test('Edit → Undo and Redo in the menu bar act on the drawing, and on a focused text field', async () => {
  const home = makeHome();
  const app = await startApp(home, {}, { binary: variant.binary });
  try {
    await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
    const from = await call(app, 'pageToScreen', { x: 100, y: 200 });
    const to = await call(app, 'pageToScreen', { x: 500, y: 200 });
    await app.pointerStroke(from, to, 20);
    await until('the stroke', async () => (await strokes(app)) === 1);

    await menu(app, 'u');
    await until('the stroke undone', async () => (await strokes(app)) === 0);
    await menu(app, 'r');
    await until('the stroke redone', async () => (await strokes(app)) === 1);

    // In the Settings dialog's field, Undo takes back typing, not the stroke.
    await app.click('button[aria-label="Settings"]');
    await app.type('input[aria-label="Output folder"]', '~/shots');
    await menu(app, 'u');
    await until('the typing undone', async () =>
      (await app.exec('return document.querySelector(\'input[aria-label="Output folder"]\').value')) !== '~/shots',
    );
    assert.equal(await strokes(app), 1);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});
