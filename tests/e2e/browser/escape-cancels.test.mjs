// Escape cancels, with real mouse and keys: a drag goes back to where it
// began, a box selection gives back the selection it started from, idle
// select lets go of the selection, and the drawing tools hand back to select.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { openWithTwoBoxes, pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openWithBoxes() {
  const page = await openWithTwoBoxes(session, ['shape:a', 'shape:b']);
  await page.waitForTimeout(300);
  return page;
}

const call = (page, method, args = {}) => page.evaluate(([m, a]) => window.__markleafTest.state.editor.value.call(m, a), [method, args]);
const shape = (page, id) => call(page, 'getShape', { id });

async function dragTo(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 10, from.y + ((to.y - from.y) * i) / 10);
  await page.waitForTimeout(50);
}

test('Escape in the middle of moving a box or a stroke puts it back, and the release after it changes nothing', async () => {
  const page = await openWithBoxes();
  try {
    await dragTo(page, await pageToViewport(page, { x: 350, y: 350 }), await pageToViewport(page, { x: 500, y: 420 }));
    assert.equal((await shape(page, 'shape:b')).x, 450, 'moving');
    await page.keyboard.press('Escape');
    await page.mouse.up();
    assert.deepEqual([(await shape(page, 'shape:b')).x, (await shape(page, 'shape:b')).y], [300, 300]);

    await call(page, 'setCurrentTool', { id: 'draw' });
    await dragTo(page, await pageToViewport(page, { x: 600, y: 100 }), await pageToViewport(page, { x: 800, y: 100 }));
    await page.mouse.up();
    const stroke = (await call(page, 'getCurrentPageShapeIds')).find((id) => id !== 'shape:a' && id !== 'shape:b');
    const before = await shape(page, stroke);
    await call(page, 'setCurrentTool', { id: 'select' });
    await page.waitForTimeout(200);
    await dragTo(page, await pageToViewport(page, { x: 700, y: 100 }), await pageToViewport(page, { x: 700, y: 300 }));
    assert.notEqual((await shape(page, stroke)).y, before.y, 'moving');
    await page.keyboard.press('Escape');
    await page.mouse.up();
    const after = await shape(page, stroke);
    assert.deepEqual([after.x, after.y], [before.x, before.y]);
  } finally {
    await page.close();
  }
});

test('Escape during a Shift box selection gives back the selection it began with', async () => {
  const page = await openWithBoxes();
  try {
    // With Shift the box adds to what was selected.
    await call(page, 'setSelectedShapes', { ids: ['shape:a'] });
    await page.keyboard.down('Shift');
    await dragTo(page, await pageToViewport(page, { x: 250, y: 250 }), await pageToViewport(page, { x: 450, y: 450 }));
    assert.deepEqual(await call(page, 'getSelectedShapeIds'), ['shape:a', 'shape:b'], 'the box selects');
    await page.keyboard.press('Escape');
    assert.deepEqual(await call(page, 'getSelectedShapeIds'), ['shape:a']);
    assert.equal((await call(page, 'getInstanceState')).brush ?? null, null);
    await page.mouse.up();
    await page.keyboard.up('Shift');
  } finally {
    await page.close();
  }
});

test('Escape with select idle clears the selection; in the draw and text tools it goes back to select', async () => {
  const page = await openWithBoxes();
  try {
    await call(page, 'setSelectedShapes', { ids: ['shape:a', 'shape:b'] });
    await page.focus('.penvas-canvas');
    await page.keyboard.press('Escape');
    assert.deepEqual(await call(page, 'getSelectedShapeIds'), []);
    for (const tool of ['draw', 'text']) {
      await call(page, 'setCurrentTool', { id: tool });
      await page.keyboard.press('Escape');
      assert.equal(await call(page, 'getCurrentToolId'), 'select', tool);
    }
  } finally {
    await page.close();
  }
});
