// Preview and "Edit drawing": the still image of the drawing, exports while
// it shows, and the editor rebuilt from it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

import { editorCall, pastePng, readyEditor, waitForFrameWidth, waitForRestingCamera } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

const FRAME = 'shape:screenshot-frame';
const BLUE = [48, 80, 160];

async function openPage(storage = {}) {
  const page = await session.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript((storage) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
  }, storage);
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await page.waitForFunction(() => window.__markleafTest.state.editorMounted.value === true);
  return { page, errors };
}

// A stroke with the mouse from one page point to another.
async function drawStroke(page, from, to) {
  const a = await pageToViewport(page, from);
  const b = await pageToViewport(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= 20; i += 1) await page.mouse.move(a.x + ((b.x - a.x) * i) / 20, a.y + ((b.y - a.y) * i) / 20);
  await page.mouse.up();
}

// The downloaded bytes; the Image saved dialog that follows is closed.
async function download(page, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name }).click()]);
  await page.getByRole('dialog', { name: 'Image saved' }).getByRole('button', { name: 'Done' }).click();
  return readFile(await file.path());
}

// The preview image's size in pixels and its colours at the given points.
async function previewPixels(page, points) {
  await page.locator('.sa-preview-area[data-phase="shown"]').waitFor();
  return page.evaluate((points) => {
    const canvas = document.querySelector('canvas.sa-preview');
    const context = canvas.getContext('2d');
    const colours = points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
    return { width: canvas.width, height: canvas.height, colours };
  }, points);
}

const near = (actual, expected, tolerance = 24) => actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
const isOrange = ([r, g, b]) => r > 200 && g > 60 && g < 170 && b < 80;

test('Preview shows the framed drawing alone, exports as the editor did, and Edit drawing brings it back with nothing to undo', async () => {
  const { page, errors } = await openPage({ 'sa.format': 'png' });
  try {
    await pastePng(page, 400, 300, `rgb(${BLUE.join(',')})`);
    await waitForFrameWidth(page, 400);
    await waitForRestingCamera(page);
    const frame = await editorCall(page, 'getShapePageBounds', { id: FRAME });
    await drawStroke(page, { x: frame.x + 50, y: frame.y + 150 }, { x: frame.x + 350, y: frame.y + 150 });
    await page.waitForFunction(() => window.__markleafTest.editor().canUndo());
    // Handles on screen: the stroke is selected when Preview is pressed.
    const strokeId = (await editorCall(page, 'getCurrentPageShapeIds')).find((id) => id.startsWith('shape:') && !id.includes('screenshot'));
    await editorCall(page, 'select', { ids: [strokeId] });
    const fromEditor = await download(page, 'Download PNG');
    await page.evaluate(() => (window.__markleafTest.state.status.value = 'Earlier message'));

    await page.getByRole('button', { name: 'Preview' }).click();
    // The frame's rectangle at twice its size: the stamps beside it are out.
    const shot = await previewPixels(page, [[400, 300], [40, 40], [760, 560], [798, 2]]);
    assert.deepEqual([shot.width, shot.height], [800, 600]);
    assert.ok(isOrange(shot.colours[0]), `the stroke: ${shot.colours[0]}`);
    for (const colour of shot.colours.slice(1)) assert.ok(near(colour, BLUE), `the screenshot, no handle or stamp: ${colour}`);
    await page.screenshot({ path: '/tmp/markleaf-preview.png' });

    assert.equal(await page.locator('.sa-status').count(), 0, 'entering the preview clears the status line');
    assert.equal(await page.locator('.penvas-canvas').count(), 0, 'the editor is gone');
    assert.deepEqual(await download(page, 'Download PNG'), fromEditor, 'the same file from the preview as from the editor');
    await page.getByRole('button', { name: 'Copy to Clipboard' }).click();
    await page.locator('.sa-toast', { hasText: 'Copied to clipboard' }).waitFor();

    await page.getByRole('button', { name: 'Edit drawing' }).click();
    await page.locator('.penvas-canvas').waitFor();
    await page.waitForFunction(() => window.__markleafTest.state.editor.value?.getShape('shape:screenshot-frame'));
    const back = await page.evaluate((id) => {
      const editor = window.__markleafTest.editor();
      return {
        stroke: editor.getShape(id)?.type,
        canUndo: editor.canUndo(),
        tool: editor.call('getCurrentToolId'),
        colour: editor.getStyleForNextShape('penvas:color'),
        size: editor.getStyleForNextShape('penvas:size'),
        scheme: editor.getUserPreferences().colorScheme,
      };
    }, strokeId);
    assert.deepEqual(back, { stroke: 'draw', canUndo: false, tool: 'draw', colour: 'orange', size: 'xl', scheme: 'light' });
    await page.screenshot({ path: '/tmp/markleaf-preview-back.png' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('without the frame the preview shows what the editor showed, in its dark mode', async () => {
  const { page } = await openPage();
  try {
    await pastePng(page, 400, 300, `rgb(${BLUE.join(',')})`);
    await waitForFrameWidth(page, 400);
    await waitForRestingCamera(page);
    await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      editor.run({ ignoreShapeLock: true }, [{ method: 'deleteShapes', args: { ids: ['shape:screenshot-frame'] } }]);
      editor.updateUserPreferences({ colorScheme: 'system' });
    });
    await page.emulateMedia({ colorScheme: 'dark' });
    const viewport = await editorCall(page, 'getViewportPageBounds');
    await page.getByRole('button', { name: 'Preview' }).click();
    // A corner of the view holds no shape: the dark palette's background.
    const shot = await previewPixels(page, [[1, 1]]);
    assert.ok(Math.abs(shot.width / shot.height - viewport.w / viewport.h) < 0.01, JSON.stringify({ shot, viewport }));
    assert.ok(shot.colours[0].every((v) => v < 30), `dark background: ${shot.colours[0]}`);
    await page.screenshot({ path: '/tmp/markleaf-preview-dark.png' });

    await page.getByRole('button', { name: 'Edit drawing' }).click();
    await page.locator('.penvas-canvas').waitFor();
    await page.waitForFunction(() => window.__markleafTest.state.editor.value?.getUserPreferences().colorScheme === 'dark');
    const camera = await editorCall(page, 'getViewportPageBounds');
    for (const key of ['x', 'y', 'w', 'h']) assert.ok(Math.abs(camera[key] - viewport[key]) < 1, `same view: ${JSON.stringify({ camera, viewport })}`);
  } finally {
    await page.emulateMedia({ colorScheme: 'light' });
    await page.close();
  }
});

test('Preview on an empty page says so and stays in edit mode', async () => {
  const { page } = await openPage();
  try {
    await page.getByRole('button', { name: 'Preview' }).click();
    await page.locator('.sa-status', { hasText: 'Nothing to preview yet.' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Edit drawing' }).count(), 0);
    assert.equal(await page.locator('.penvas-canvas').count(), 1);
  } finally {
    await page.close();
  }
});
