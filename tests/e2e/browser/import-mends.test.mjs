// What a new screenshot must not bring back or hide: strokes from the
// previous one through undo and redo, a refusal at the shape limit, an
// image too large to draw; and the keys work at once after it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { editorCall, pastePng, readyEditor, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();
const FRAME = 'shape:screenshot-frame';

async function openPage() {
  const page = await session.browser.context.newPage();
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await page.waitForFunction(() => window.__markleafTest.state.editorMounted.value === true);
  await page.waitForTimeout(300);
  return page;
}

const strokes = (page) =>
  page.evaluate(() => {
    const editor = window.__markleafTest.editor();
    return editor.getCurrentPageShapeIds().filter((id) => editor.getShape(id).type === 'draw');
  });

async function drawStroke(page, from, to) {
  const a = await pageToViewport(page, from);
  const b = await pageToViewport(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(a.x + ((b.x - a.x) * i) / 10, a.y + ((b.y - a.y) * i) / 10);
  await page.mouse.up();
}

test('no undo or redo brings a stroke of the previous screenshot onto the new one', async () => {
  const page = await openPage();
  try {
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await drawStroke(page, { x: 100, y: 100 }, { x: 300, y: 200 });
    assert.equal((await strokes(page)).length, 1);
    await page.keyboard.press('Control+z');
    assert.equal((await strokes(page)).length, 0);
    await pastePng(page, 500, 300, '#00ff00');
    await waitForFrameWidth(page, 500);
    assert.equal(await editorCall(page, 'canUndo'), false, 'the import is not an undo step');
    await page.focus('.penvas-canvas');
    await page.keyboard.press('Control+Shift+z');
    assert.deepEqual(await strokes(page), [], 'the undone stroke is not redone into the new frame');

    await drawStroke(page, { x: 100, y: 100 }, { x: 300, y: 200 });
    await pastePng(page, 600, 300);
    await waitForFrameWidth(page, 600);
    await page.focus('.penvas-canvas');
    for (let i = 0; i < 3; i++) await page.keyboard.press('Control+z');
    for (let i = 0; i < 3; i++) await page.keyboard.press('Control+Shift+z');
    assert.deepEqual(await strokes(page), []);
    assert.equal((await editorCall(page, 'getShape', { id: FRAME })).props.w, 600);
  } finally {
    await page.close();
  }
});

test('at the shape limit an import changes nothing and says why; a replacing import still fits; so does drawing', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => {
      const shapes = Array.from({ length: 4000 }, (_, i) => ({ id: `shape:g${i}`, type: 'geo', x: 2000 + (i % 60) * 20, y: (i / 60) * 20, props: { w: 10, h: 10 } }));
      window.__markleafTest.editor().createShapes(shapes);
    });
    await pastePng(page, 400, 300);
    await page.locator('.sa-status', { hasText: 'Maximum shapes reached' }).waitFor();
    assert.equal(await editorCall(page, 'getShape', { id: FRAME }), null);
    assert.equal(await page.locator('.sa-dims').count(), 0, 'no dimensions for a refused import');
    assert.equal((await editorCall(page, 'getCurrentPageShapeIds')).length, 4000);

    // Six shapes out, six in: the import that replaces a screenshot fits.
    await page.evaluate(() => window.__markleafTest.editor().deleteShapes(Array.from({ length: 6 }, (_, i) => `shape:g${i}`)));
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await pastePng(page, 420, 300);
    await waitForFrameWidth(page, 420);
    assert.equal(await page.locator('.sa-dims').textContent(), '420 × 300 px');

    // A stroke past the limit is refused out loud.
    await page.evaluate(() => (window.__markleafTest.state.status.value = null));
    await editorCall(page, 'setCurrentTool', { id: 'draw' });
    await drawStroke(page, { x: 50, y: 50 }, { x: 200, y: 100 });
    await page.locator('.sa-status', { hasText: 'Maximum shapes reached' }).waitFor();
  } finally {
    await page.close();
  }
});

test('an image declaring more pixels than can be drawn is refused before decoding, naming its size', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => {
      // Signature and header only: a decode would fail; the refusal must come first.
      const bytes = new Uint8Array(33);
      bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
      new DataView(bytes.buffer).setUint32(16, 100000);
      new DataView(bytes.buffer).setUint32(20, 100000);
      const data = new DataTransfer();
      data.items.add(new File([bytes], 'huge.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await page.locator('.sa-status', { hasText: '100000 × 100000 px' }).waitFor();
    assert.equal(await page.getByRole('dialog').count(), 0, 'no question about halving it');
    assert.equal(await editorCall(page, 'getShape', { id: FRAME }), null);
  } finally {
    await page.close();
  }
});

test('the canvas has the keys at once after the editor mounts and after each import', async () => {
  const page = await openPage();
  try {
    await page.keyboard.press('v');
    assert.equal(await editorCall(page, 'getCurrentToolId'), 'select', 'after mounting');
    await page.locator('.sa-toolbar button').first().focus();
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await page.keyboard.press('d');
    assert.equal(await editorCall(page, 'getCurrentToolId'), 'draw', 'after the import');
  } finally {
    await page.close();
  }
});
