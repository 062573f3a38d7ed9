// Editing the screenshot frame: it is renamed through its heading field,
// never handed rich text; the heading shows a name that fits in full and
// selects the frame when clicked; a crashed editor says so and still saves.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { editorCall, pastePng, readyEditor, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();
const FRAME = 'shape:screenshot-frame';

async function openWithScreenshot(w = 400, h = 300) {
  const page = await session.browser.context.newPage();
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await page.waitForFunction(() => window.__markleafTest.state.editorMounted.value === true);
  await pastePng(page, w, h);
  await waitForFrameWidth(page, w);
  await editorCall(page, 'setCurrentTool', { id: 'select' });
  return page;
}

const nextFrames = (page) => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
const headingText = (page) => page.evaluate((id) => document.querySelector(`[data-shape-id="${id}"] .penvas-frame-heading text`)?.textContent, FRAME);

test('Enter on the selected frame renames it through its heading; a locked frame is not edited; the editor goes on', async () => {
  const page = await openWithScreenshot();
  try {
    await editorCall(page, 'select', { ids: [FRAME] });
    await page.focus('.penvas-canvas');
    await page.keyboard.press('Enter');
    const field = page.getByRole('textbox', { name: 'Frame name' });
    await field.waitFor();
    await page.keyboard.type('Login');
    assert.equal((await editorCall(page, 'getShape', { id: FRAME })).props.name, 'Login', 'written as it is typed');
    await page.keyboard.press('Enter');
    await field.waitFor({ state: 'detached' });
    await nextFrames(page);
    assert.equal(await headingText(page), 'Login');
    assert.equal(await editorCall(page, 'getCrashError'), null);
    assert.equal(await editorCall(page, 'getEditingShapeId'), null);

    // Still taking input: the tool keys work.
    await page.keyboard.press('d');
    assert.equal(await editorCall(page, 'getCurrentToolId'), 'draw');

    await editorCall(page, 'setCurrentTool', { id: 'select' });
    await editorCall(page, 'updateShapes', { shapes: [{ id: FRAME, type: 'frame', isLocked: true }] });
    await editorCall(page, 'setSelectedShapes', { ids: [FRAME] });
    await page.focus('.penvas-canvas');
    await page.keyboard.press('Enter');
    await page.keyboard.type('x');
    await nextFrames(page);
    assert.equal(await field.count(), 0);
    assert.equal((await editorCall(page, 'getShape', { id: FRAME })).props.name, 'Login');
    assert.equal(await editorCall(page, 'getCrashError'), null);
  } finally {
    await page.close();
  }
});

test('the heading shows a name that fits whole at uneven zooms, and a click on it selects the frame', async () => {
  const page = await openWithScreenshot(1600, 900);
  try {
    for (const name of ['', 'Settings page']) {
      await editorCall(page, 'updateShapes', { shapes: [{ id: FRAME, type: 'frame', props: { name } }] });
      for (const z of [0.2871, 0.43, 0.5123, 0.7331]) {
        await editorCall(page, 'setCamera', { camera: { x: 40, y: 60, z } });
        await page.waitForTimeout(250);
        await nextFrames(page);
        assert.equal(await headingText(page), name || 'Frame', `at zoom ${z}`);
      }
    }
    await editorCall(page, 'selectNone');
    // Clear of the editor's menu in the canvas's top corner.
    await editorCall(page, 'setCamera', { camera: { x: 300, y: 200, z: 0.7331 } });
    await page.waitForTimeout(250);
    await nextFrames(page);
    const box = await page.evaluate((id) => {
      const r = document.querySelector(`[data-shape-id="${id}"] .penvas-frame-heading rect`).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, FRAME);
    await page.mouse.click(box.x, box.y);
    assert.deepEqual(await editorCall(page, 'getSelectedShapeIds'), [FRAME]);
    await page.screenshot({ path: '/tmp/markleaf-frame-heading.png' });
  } finally {
    await page.close();
  }
});

test('a crashed editor says so in the page, and Download still saves the last good drawing', async () => {
  const page = await openWithScreenshot();
  try {
    const refused = await page.evaluate((id) => {
      try {
        window.__markleafTest.editor().run({}, [
          { method: 'updateShapes', args: { shapes: [{ id, type: 'frame', props: { richText: { type: 'doc', content: [] } } }] } },
        ]);
        return null;
      } catch (error) {
        return error.message;
      }
    }, FRAME);
    assert.ok(refused, 'the bad record fails');
    assert.ok(await editorCall(page, 'getCrashError'));
    await page.locator('.sa-status', { hasText: 'The editor stopped after an error' }).waitFor();
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: /^Download / }).click(),
    ]);
    const bytes = await (await import('node:fs/promises')).readFile(await download.path());
    assert.ok(bytes.length > 100, 'an image was written');
  } finally {
    await page.close();
  }
});
