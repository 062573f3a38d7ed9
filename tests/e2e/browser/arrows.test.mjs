// Arrows drawn with the real mouse over a pasted screenshot, through to the
// downloaded PNG.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

import { editorCall, pastePng, readyEditor, waitForFrameWidth, waitForRestingCamera } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openPage() {
  const page = await session.browser.context.newPage();
  await page.addInitScript(() => {
    localStorage.clear();
    localStorage.setItem('sa.format', 'png');
  });
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  return page;
}

// A quick drag, as a user makes one.
async function drawArrow(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 20; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 20, from.y + ((to.y - from.y) * i) / 20);
  }
  await page.mouse.up();
}

test('an arrow drawn over a pasted screenshot is in the downloaded PNG, head and all', async () => {
  const page = await openPage();
  try {
    await pastePng(page, 400, 300, '#ffffff');
    await waitForFrameWidth(page, 400);
    await waitForRestingCamera(page);
    await editorCall(page, 'setCurrentTool', { id: 'arrow' });
    const frame = await page.evaluate(() => window.__markleafTest.editor().getShapePageBounds('shape:screenshot-frame'));
    const from = await pageToViewport(page, { x: frame.x + 80, y: frame.y + 150 });
    const to = await pageToViewport(page, { x: frame.x + 320, y: frame.y + 150 });
    await drawArrow(page, from, to);
    const arrows = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id)).filter((s) => s.type === 'arrow');
    });
    assert.equal(arrows.length, 1);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download PNG' }).click(),
    ]);
    const file = await readFile(await download.path());
    const inked = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = Object.assign(document.createElement('canvas'), { width: bitmap.width, height: bitmap.height });
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const sx = bitmap.width / 400;
      const sy = bitmap.height / 300;
      // Ink of any colour on the white screenshot.
      const isDark = (x, y) => {
        const [r, g, b] = context.getImageData(Math.round(x * sx), Math.round(y * sy), 1, 1).data;
        return r + g + b < 600;
      };
      // Any inked pixel in a small window around a point of the screenshot.
      const near = (x, y) => {
        for (let dx = -2; dx <= 2; dx++) for (let dy = -2; dy <= 2; dy++) if (isDark(x + dx, y + dy)) return true;
        return false;
      };
      return {
        body: near(200, 150),
        // The chevron's arms reach back from the tip at (320, 150).
        armAbove: near(311, 145),
        armBelow: near(311, 155),
        clearAbove: near(200, 120),
      };
    }, file.toString('base64'));
    assert.deepEqual(inked, { body: true, armAbove: true, armBelow: true, clearAbove: false });
  } finally {
    await page.close();
  }
});
