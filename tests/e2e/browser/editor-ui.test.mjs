// The editor's interface as a user meets it in the page: the tool bar and
// the keys agree, Clear all empties the canvas for good, the shape limit is
// told in a toast, and the keyboard reaches the tool bar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

import { editorCall, pastePng, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openPage() {
  const page = await session.browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(`${session.server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.locator('.penvas-ui-toolbar').waitFor();
  return page;
}

const toolButton = (page, name) => page.locator('.penvas-ui-toolbar').getByRole('button', { name, exact: true });
const currentTool = (page) => editorCall(page, 'getCurrentToolId');

test('the tool bar and the tool keys agree, and a switch shows within a frame', async () => {
  const page = await openPage();
  try {
    // The page starts every mount with the freehand tool.
    assert.equal(await toolButton(page, 'Draw').getAttribute('aria-pressed'), 'true');
    const labels = await page.locator('.penvas-ui-toolbar .penvas-ui-tool').evaluateAll((els) => els.map((e) => e.getAttribute('aria-label')));
    assert.deepEqual(labels.slice(0, 3), ['Select', 'Hand', 'Draw'], 'the tools table order');

    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('v');
    assert.equal(await currentTool(page), 'select');
    assert.equal(await toolButton(page, 'Select').getAttribute('aria-pressed'), 'true');
    assert.equal(await toolButton(page, 'Draw').getAttribute('aria-pressed'), 'false');

    await toolButton(page, 'Hand').click();
    assert.equal(await currentTool(page), 'hand');
    await page.keyboard.press('3');
    assert.equal(await currentTool(page), 'draw', 'the number keys press the inline buttons');
    await page.keyboard.press('b');
    await toolButton(page, 'Select').click();
    assert.equal(await currentTool(page), 'select');

    // The work of a switch: the key handled, the tool bar re-rendered and
    // laid out, before the next frame is painted.
    const times = await page.evaluate(async () => {
      const canvas = document.querySelector('.penvas-canvas');
      const out = [];
      for (let i = 0; i < 20; i++) {
        await new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
        const key = i % 2 === 0 ? 'h' : 'v';
        const start = performance.now();
        canvas.dispatchEvent(new KeyboardEvent('keydown', { key, code: `Key${key.toUpperCase()}`, bubbles: true }));
        canvas.dispatchEvent(new KeyboardEvent('keyup', { key, code: `Key${key.toUpperCase()}`, bubbles: true }));
        for (let j = 0; j < 3; j++) await Promise.resolve();
        void document.body.offsetHeight;
        const ms = performance.now() - start;
        const pressed = document.querySelector(`.penvas-ui-toolbar [aria-label="${key === 'h' ? 'Hand' : 'Select'}"]`)?.getAttribute('aria-pressed');
        out.push({ ms, pressed });
      }
      return out;
    });
    assert.ok(times.every((t) => t.pressed === 'true'), 'the pressed button follows before the next frame');
    const sorted = times.map((t) => t.ms).sort((a, b) => a - b);
    console.log(`tool switch work: median ${sorted[10].toFixed(2)} ms, max ${sorted[19].toFixed(2)} ms`);
    assert.ok(sorted[10] < 16, `a tool switch fits in a frame (median ${sorted[10]} ms)`);
  } finally {
    await page.close();
  }
});

test('Clear all, first in the main menu and last in the quick actions, empties the canvas for good', async () => {
  const page = await openPage();
  try {
    await pastePng(page, 320, 200);
    await waitForFrameWidth(page, 320);
    await page.locator('.sa-dims').waitFor();
    assert.ok((await editorCall(page, 'getCurrentPageShapeIds')).length > 0);

    await page.getByRole('button', { name: 'Menu', exact: true }).click();
    const first = page.getByRole('menu', { name: 'Menu' }).getByRole('menuitem').first();
    assert.equal(await first.getAttribute('aria-label'), 'Clear all');
    await page.keyboard.press('Escape');
    const quick = await page.locator('.penvas-ui-quick-actions button').evaluateAll((els) => els.map((e) => e.getAttribute('aria-label')));
    assert.deepEqual(quick, ['Undo', 'Redo', 'Delete', 'Duplicate', 'Clear all']);

    await page.locator('.penvas-ui-quick-actions').getByRole('button', { name: 'Clear all' }).click();
    assert.deepEqual(await editorCall(page, 'getCurrentPageShapeIds'), []);
    assert.deepEqual(await editorCall(page, 'getAssets'), []);
    await page.locator('.sa-dims').waitFor({ state: 'detached' });
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('Control+z');
    assert.deepEqual(await editorCall(page, 'getCurrentPageShapeIds'), [], 'undo does not bring the screenshot back');

    await page.evaluate(() => window.__markleafTest.editor().call('updateInstanceState', { partial: { isReadonly: true } }));
    await page.getByRole('button', { name: 'Menu', exact: true }).click();
    assert.equal(await page.getByRole('menuitem', { name: 'Clear all' }).count(), 0, 'hidden while read-only');
  } finally {
    await page.close();
  }
});

test('going past the shape limit says so in a toast', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => {
      const shapes = Array.from({ length: 3000 }, (_, i) => ({ type: 'geo', x: (i % 60) * 12, y: Math.floor(i / 60) * 12, props: { w: 10, h: 10 } }));
      window.__markleafTest.editor().createShapes(shapes);
    });
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('v');
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Control+d');
    const toast = page.getByRole('alert').filter({ hasText: 'Maximum shapes reached' });
    await toast.waitFor();
    assert.match(await toast.textContent(), /maximum number of shapes allowed on Page 1 \(4000\)/);
    assert.equal((await editorCall(page, 'getCurrentPageShapeIds')).length, 3000, 'nothing was half made');
    await toast.waitFor({ state: 'detached', timeout: 6000 });
  } finally {
    await page.close();
  }
});

test('Tab reaches the tool bar, arrows move within it and Enter presses', async () => {
  const page = await openPage();
  try {
    // From the page's own controls above the editor.
    await page.locator('.sa-toolbar button').last().focus();
    let inToolbar = false;
    for (let i = 0; i < 30 && !inToolbar; i++) {
      await page.keyboard.press('Tab');
      inToolbar = await page.evaluate(() => document.activeElement?.closest('.penvas-ui-toolbar') !== null);
    }
    assert.ok(inToolbar, 'Tab reached the tool bar');
    await page.keyboard.press('Home');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Select');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Hand');
    await page.keyboard.press('Enter');
    assert.equal(await currentTool(page), 'hand');
  } finally {
    await page.close();
  }
});

test('after a crash the user is told, and reloading brings the drawing back in a working editor', async () => {
  const page = await openPage();
  try {
    const crashed = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      editor.createShapes([{ id: 'shape:kept', type: 'geo', x: 100, y: 100, props: { w: 80, h: 80 } }]);
      window.__crashedEditor = editor;
      try {
        // A call that fails inside a transaction stops the editor.
        editor.run({}, [{ method: 'noSuchMethod', args: {} }]);
      } catch {
        // Expected: the failure passes on.
      }
      return editor.call('getCrashError') !== null;
    });
    assert.ok(crashed, 'the editor crashed');
    const notice = page.getByRole('alertdialog', { name: 'Something went wrong' });
    await notice.waitFor();
    await notice.getByRole('button', { name: 'Reload the editor' }).click();
    await page.waitForFunction(() => {
      const editor = window.__markleafTest.editor();
      return editor && editor !== window.__crashedEditor && editor.getShape('shape:kept') !== null;
    });
    await notice.waitFor({ state: 'detached' });
    await toolButton(page, 'Select').click();
    assert.equal(await currentTool(page), 'select');
  } finally {
    await page.close();
  }
});

test('holding the comma key draws like holding the mouse button', async () => {
  const page = await openPage();
  try {
    const box = await page.locator('.penvas-canvas').boundingBox();
    const from = { x: box.x + 400, y: box.y + 300 };
    await page.mouse.move(from.x, from.y);
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('d');
    await page.keyboard.down(',');
    for (let i = 1; i <= 10; i++) await page.mouse.move(from.x + i * 20, from.y + i * 5);
    await page.keyboard.up(',');
    await page.waitForTimeout(100);
    const shapes = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id).type);
    });
    assert.deepEqual(shapes, ['draw']);
  } finally {
    await page.close();
  }
});

test('dragging the Text button onto the canvas places a text there, ready to be typed over', async () => {
  const page = await openPage();
  try {
    const b = await toolButton(page, 'Text').boundingBox();
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(b.x + b.width / 2 - i * 20, b.y - i * 30);
    await page.mouse.up();
    await page.locator('.penvas-text-editor').waitFor();
    await page.waitForTimeout(100);
    await page.keyboard.type('Hello');
    await page.keyboard.press('Escape');
    const texts = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      return editor.getCurrentPageShapeIds().map((id) => {
        const shape = editor.getShape(id);
        return [shape.type, editor.call('richTextToPlainText', { richText: shape.props.richText })];
      });
    });
    assert.deepEqual(texts, [['text', 'Hello']]);
    assert.equal(await currentTool(page), 'select');
  } finally {
    await page.close();
  }
});

test('"Back to content" shows once every shape is out of view and brings them back', async () => {
  const page = await openPage();
  try {
    const back = page.getByRole('button', { name: 'Back to content' });
    await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      editor.createShapes([{ id: 'shape:box', type: 'geo', x: 100, y: 100, props: { w: 100, h: 100 } }]);
      editor.call('setCamera', { camera: { x: -5000, y: -5000, z: 1 } });
    });
    await back.waitFor();
    await back.click();
    await back.waitFor({ state: 'detached' });
    assert.ok(await page.locator('[data-shape-id="shape:box"]').count() > 0, 'the box is drawn again');
  } finally {
    await page.close();
  }
});

test('Export as PNG from the main menu downloads the page\'s shapes, named after the document', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => {
      window.__markleafTest.editor().createShapes([{ id: 'shape:box', type: 'geo', x: 0, y: 0, props: { w: 120, h: 80, fill: 'solid' } }]);
    });
    await page.getByRole('button', { name: 'Menu', exact: true }).click();
    await page.getByRole('menuitem', { name: 'Export', exact: true }).click();
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: 'Export as PNG' }).click()]);
    assert.equal(download.suggestedFilename(), 'Untitled.png');
    const bytes = await readFile(await download.path());
    assert.deepEqual([...bytes.subarray(1, 4)].map((b) => String.fromCharCode(b)).join(''), 'PNG');
  } finally {
    await page.close();
  }
});
