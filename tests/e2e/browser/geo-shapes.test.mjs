// Boxes and other geometric shapes drawn over a screenshot with the mouse,
// and what of them the downloaded image shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { editorCall, pastePng, readyEditor, waitForFrameWidth, waitForRestingCamera } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();
const FRAME = 'shape:screenshot-frame';
const SHOT = [48, 112, 208];

function pixel(file, x, y) {
  const out = execFileSync('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], { encoding: 'utf8' });
  return /\((\d+),(\d+),(\d+)/.exec(out.split('\n')[1]).slice(1, 4).map(Number);
}

const isShot = ([r, g, b]) => Math.abs(r - SHOT[0]) < 12 && Math.abs(g - SHOT[1]) < 12 && Math.abs(b - SHOT[2]) < 12;
const isRed = ([r, g, b]) => r > 170 && g < 90 && b < 90;

async function openWithScreenshot() {
  const page = await session.browser.context.newPage();
  await page.addInitScript(() => {
    localStorage.clear();
    localStorage.setItem('sa.format', 'png');
  });
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await pastePng(page, 600, 400, `rgb(${SHOT.join(',')})`);
  await waitForFrameWidth(page, 600);
  await waitForRestingCamera(page);
  return page;
}

async function drag(page, from, to) {
  const a = await pageToViewport(page, from);
  const b = await pageToViewport(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) await page.mouse.move(a.x + ((b.x - a.x) * i) / 12, a.y + ((b.y - a.y) * i) / 12);
  await page.mouse.up();
}

async function geoShapes(page) {
  const ids = await editorCall(page, 'getCurrentPageShapeIds');
  const shapes = await Promise.all(ids.map((id) => editorCall(page, 'getShape', { id })));
  return shapes.filter((shape) => shape.type === 'geo').sort((a, b) => (a.index < b.index ? -1 : 1));
}

test('a red rectangle dragged over the screenshot is in the downloaded PNG, outline over the shot', async () => {
  const page = await openWithScreenshot();
  try {
    const frame = await page.evaluate((id) => window.__markleafTest.editor().getShapePageBounds(id), FRAME);
    await page.evaluate(() => window.__markleafTest.editor().setStyleForNextShapes('penvas:color', 'red'));
    // The tool's key, pressed on the canvas.
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('r');
    await drag(page, { x: frame.x + 100, y: frame.y + 100 }, { x: frame.x + 400, y: frame.y + 300 });

    const [box] = await geoShapes(page);
    assert.ok(box, 'a geo shape was made');
    assert.equal(box.props.geo, 'rectangle');
    assert.equal(box.props.color, 'red');
    assert.equal(box.parentId, FRAME, 'drawn on the screenshot, it belongs to it');
    assert.ok(Math.abs(box.props.w - 300) <= 2 && Math.abs(box.props.h - 200) <= 2, JSON.stringify(box.props));
    await page.screenshot({ path: '/tmp/markleaf-geo-rectangle.png' });

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download PNG' }).click(),
    ]);
    const file = await download.path();
    // Along the box's top edge (100 units into the shot, between its hand-drawn
    // corners) the outline is red; inside and outside it, the shot shows.
    const top = [];
    for (let y = 96; y <= 104; y++) top.push(pixel(file, 250, y));
    assert.ok(top.some(isRed), `red outline at the top edge: ${JSON.stringify(top)}`);
    const left = [];
    for (let x = 96; x <= 104; x++) left.push(pixel(file, x, 200));
    assert.ok(left.some(isRed), `red outline at the left edge: ${JSON.stringify(left)}`);
    assert.ok(isShot(pixel(file, 250, 200)), `the shot inside the hollow box: ${pixel(file, 250, 200)}`);
    assert.ok(isShot(pixel(file, 50, 50)), `the shot outside it: ${pixel(file, 50, 50)}`);
  } finally {
    await page.close();
  }
});

test('a click with the tool makes the default size, and every kind draws an outline', async () => {
  const page = await openWithScreenshot();
  try {
    const frame = await page.evaluate((id) => window.__markleafTest.editor().getShapePageBounds(id), FRAME);
    const kinds = ['ellipse', 'star', 'cloud', 'x-box', 'check-box', 'heart', 'arrow-right', 'hexagon'];
    for (const [i, kind] of kinds.entries()) {
      await page.evaluate((kind) => window.__markleafTest.editor().setStyleForNextShapes('penvas:geo', kind), kind);
      await editorCall(page, 'setCurrentTool', { id: 'geo' });
      const at = await pageToViewport(page, { x: frame.x + 75 + (i % 4) * 150, y: frame.y + 100 + Math.floor(i / 4) * 200 });
      await page.mouse.click(at.x, at.y);
    }
    const shapes = await geoShapes(page);
    assert.deepEqual(shapes.map((s) => s.props.geo).sort(), [...kinds].sort());
    const sizes = Object.fromEntries(shapes.map((s) => [s.props.geo, [s.props.w, s.props.h]]));
    assert.deepEqual([sizes.ellipse, sizes.star, sizes.cloud], [[200, 200], [200, 190], [300, 180]]);
    await editorCall(page, 'selectNone');
    await page.waitForTimeout(200);
    await page.screenshot({ path: '/tmp/markleaf-geo-kinds.png' });
    // Each one is drawn with a stroked outline path.
    const drawn = await page.evaluate((ids) => ids.map((id) => document.querySelectorAll(`.penvas-shapes [data-shape-id="${id}"] path[stroke-width]`).length), shapes.map((s) => s.id));
    assert.ok(drawn.every((n) => n > 0), JSON.stringify(drawn));
  } finally {
    await page.close();
  }
});

test('Enter on a selected box edits its label in place; Escape keeps what was typed', async () => {
  const page = await openWithScreenshot();
  try {
    const frame = await page.evaluate((id) => window.__markleafTest.editor().getShapePageBounds(id), FRAME);
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('r');
    await drag(page, { x: frame.x + 100, y: frame.y + 100 }, { x: frame.x + 260, y: frame.y + 160 });
    const [box] = await geoShapes(page);
    await page.keyboard.press('Enter');
    const field = page.locator('.penvas-text-editor');
    await field.waitFor();
    // The box stays drawn around the field; only its text would hide.
    const outline = await page.evaluate((id) => getComputedStyle(document.querySelector(`.penvas-shapes [data-shape-id="${id}"]`)).visibility, box.id);
    assert.equal(outline, 'visible');
    await page.keyboard.type('Sign in here');
    await page.screenshot({ path: '/tmp/markleaf-geo-label-editing.png' });
    await page.keyboard.press('Escape');
    await field.waitFor({ state: 'detached' });
    const labelled = await editorCall(page, 'getShape', { id: box.id });
    assert.equal(labelled.props.richText.content[0].content[0].text, 'Sign in here');
    assert.ok(labelled.props.h + labelled.props.growY >= 51, JSON.stringify(labelled.props));
    // The label is drawn into the box once the edit ends.
    await page.waitForFunction((id) => document.querySelector(`.penvas-shapes [data-shape-id="${id}"] foreignObject`)?.textContent.includes('Sign in here'), box.id);
    await page.screenshot({ path: '/tmp/markleaf-geo-label.png' });
  } finally {
    await page.close();
  }
});
