// Moving an annotation with the mouse: a pointing-hand stamp dragged onto
// the screenshot becomes part of the frame, and so of what is exported.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { editorCall, pastePng, readyEditor, waitForFrameWidth, waitForRestingCamera } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

const STAMP = 'shape:screenshot-pointer-left';
const FRAME = 'shape:screenshot-frame';

// Mean red, green and blue (0..1) of a region of an image file.
function meanColour(file, { x, y, w, h }) {
  const out = execFileSync('convert', [file, '-crop', `${w}x${h}+${x}+${y}`, '+repage', '-format', '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]', 'info:'], { encoding: 'utf8' });
  return out.trim().split(/\s+/).map(Number);
}

async function openWithScreenshot() {
  const page = await session.browser.context.newPage();
  await page.addInitScript(() => localStorage.clear());
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await pastePng(page, 600, 400, '#ff0000');
  await waitForFrameWidth(page, 600);
  // Wait for the framing animation to settle before aiming.
  await waitForRestingCamera(page);
  await editorCall(page, 'setCurrentTool', { id: 'select' });
  return page;
}

async function downloadJpeg(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download JPEG' }).click()]);
  return download.path();
}

const pageBounds = (page, id) => page.evaluate((id) => window.__markleafTest.editor().getShapePageBounds(id), id);

test('a stamp dragged onto the screenshot joins the frame and shows in the export; left beside it, it does not', async () => {
  const page = await openWithScreenshot();
  try {
    const frame = await pageBounds(page, FRAME);
    const stamp = await pageBounds(page, STAMP);
    assert.equal((await editorCall(page, 'getShape', { id: STAMP })).parentId.startsWith('page:'), true);

    // Undragged, the stamp lies outside the frame and the export is the red shot alone.
    const plain = await downloadJpeg(page);
    const [r0, g0, b0] = meanColour(plain, { x: 250, y: 150, w: 100, h: 100 });
    assert.ok(r0 > 0.85 && g0 < 0.15 && b0 < 0.15, `plain export is red there: ${[r0, g0, b0]}`);
    const saved = page.getByRole('dialog', { name: 'Image saved' });
    await saved.waitFor();
    await page.keyboard.press('Escape');
    await saved.waitFor({ state: 'hidden' });

    // Drag the stamp by its middle so that its middle lands on the shot's middle.
    const from = await pageToViewport(page, { x: stamp.x + stamp.w / 2, y: stamp.y + stamp.h / 2 });
    const to = await pageToViewport(page, { x: frame.x + frame.w / 2, y: frame.y + frame.h / 2 });
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 20; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 20, from.y + ((to.y - from.y) * i) / 20);
    await page.mouse.up();

    const moved = await editorCall(page, 'getShape', { id: STAMP });
    assert.equal(moved.parentId, FRAME);
    const after = await pageBounds(page, STAMP);
    assert.ok(Math.abs(after.x + after.w / 2 - (frame.x + frame.w / 2)) < 2, JSON.stringify({ after, frame }));

    await page.screenshot({ path: '/tmp/markleaf-stamp-dragged-in.png' });
    const annotated = await downloadJpeg(page);
    const region = { x: Math.round(after.x - frame.x), y: Math.round(after.y - frame.y), w: Math.round(after.w), h: Math.round(after.h) };
    const [r, g, b] = meanColour(annotated, region);
    assert.ok(!(r > 0.85 && g < 0.15 && b < 0.15), `the stamp shows over the red shot: ${[r, g, b]} in ${JSON.stringify(region)}`);
  } finally {
    await page.close();
  }
});
