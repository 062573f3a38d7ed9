// The highlighter and the eraser as a user meets them: a yellow highlight
// over a pasted screenshot tints its pixels in the downloaded PNG, and an
// eraser drag fades, then removes, the stroke it crosses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

import { editorCall, pastePng, readyEditor, waitForFrameWidth, waitForRestingCamera } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

const SHOT = [32, 80, 192];
const YELLOW = [0xfd, 0xdd, 0x00];

async function openWithScreenshot() {
  const page = await session.browser.context.newPage();
  await page.addInitScript(() => {
    localStorage.clear();
    localStorage.setItem('sa.format', 'png');
  });
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await pastePng(page, 400, 300, `rgb(${SHOT.join(',')})`);
  await waitForFrameWidth(page, 400);
  await waitForRestingCamera(page);
  return page;
}

async function drag(page, from, to, steps = 20) {
  const a = await pageToViewport(page, from);
  const b = await pageToViewport(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) await page.mouse.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
}

const highlights = (page) =>
  page.evaluate(() => {
    const editor = window.__markleafTest.editor();
    return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id)).filter((s) => s.type === 'highlight');
  });

test('a yellow highlight drawn over the screenshot tints its pixels in the downloaded PNG', async () => {
  const page = await openWithScreenshot();
  try {
    await page.evaluate(() => window.__markleafTest.editor().setStyleForNextShapes('penvas:color', 'yellow'));
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('Shift+D');
    assert.equal(await editorCall(page, 'getCurrentToolId'), 'highlight');
    await drag(page, { x: 60, y: 150 }, { x: 340, y: 150 });
    await page.mouse.up();
    const [shape] = await highlights(page);
    assert.equal(shape.parentId, 'shape:screenshot-frame');
    assert.equal(shape.props.color, 'yellow');
    await page.screenshot({ path: '/tmp/highlight-canvas.png' });

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download PNG' }).click(),
    ]);
    const file = await readFile(await download.path());
    const pixels = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = Object.assign(document.createElement('canvas'), { width: bitmap.width, height: bitmap.height });
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
      return { size: [bitmap.width, bitmap.height], on: at(200, 150), off: at(200, 40) };
    }, file.toString('base64'));
    assert.deepEqual(pixels.size, [400, 300]);
    assert.deepEqual(pixels.off, SHOT, 'away from the stroke the screenshot is untouched');
    // Only the faint layer shows on the screenshot; over white it would be
    // nearly white, with the strong underlay nearly yellow.
    const expected = SHOT.map((c, i) => Math.round(0.35 * YELLOW[i] + 0.65 * c));
    for (let i = 0; i < 3; i++) assert.ok(Math.abs(pixels.on[i] - expected[i]) <= 8, `tinted ${pixels.on} ≈ ${expected}`);
  } finally {
    await page.close();
  }
});

test('an eraser drag fades the stroke it crosses and removes it on release', async () => {
  const page = await openWithScreenshot();
  try {
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('d');
    await drag(page, { x: 100, y: 100 }, { x: 300, y: 100 });
    await page.mouse.up();
    const stroke = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id)).find((s) => s.type === 'draw');
    });
    assert.ok(stroke);

    await page.keyboard.press('e');
    assert.equal(await editorCall(page, 'getCurrentToolId'), 'eraser');
    await drag(page, { x: 200, y: 40 }, { x: 200, y: 200 });
    await page.waitForFunction(
      (id) => document.querySelector(`.penvas-shapes [data-shape-id="${id}"]`)?.style.opacity === '0.32',
      stroke.id,
    );
    await page.screenshot({ path: '/tmp/eraser-drag.png' });
    await page.mouse.up();
    await page.waitForFunction((id) => !document.querySelector(`.penvas-shapes [data-shape-id="${id}"]`), stroke.id);
    const left = await editorCall(page, 'getCurrentPageShapeIds');
    assert.ok(!left.includes(stroke.id));
    assert.ok(left.includes('shape:screenshot-image'), 'the locked screenshot stays');
  } finally {
    await page.close();
  }
});
