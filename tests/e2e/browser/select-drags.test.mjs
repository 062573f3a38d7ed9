// Dragging shapes with the select tool and real mouse and keys: Ctrl snaps
// an edge onto a neighbour's and shows where, Alt drags a copy away.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { openWithTwoBoxes, pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openWithBoxes() {
  const page = await openWithTwoBoxes(session, ['shape:still', 'shape:moved']);
  return page;
}

const shape = (page, id) => page.evaluate((id) => window.__markleafTest.state.editor.value.getShape(id), id);

// Slow steps: snapping waits for the pointer to slow down.
async function slowMove(page, from, to, steps) {
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await page.waitForTimeout(40);
  }
}

test('with Ctrl held a dragged box snaps its left edge onto its neighbour\'s and shows the line; without, it lands where dropped', async () => {
  const page = await openWithBoxes();
  try {
    const from = await pageToViewport(page, { x: 350, y: 350 });
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    // Left edge 4 units right of the other box's left edge (x 104).
    const near = await pageToViewport(page, { x: 154, y: 390 });
    await slowMove(page, from, near, 10);
    await page.keyboard.down('Control');
    await page.mouse.move(near.x + 0.5, near.y);
    await page.waitForTimeout(100);
    await page.mouse.move(near.x, near.y);
    await page.waitForTimeout(100);
    const indicator = await page.evaluate(() => document.querySelectorAll('.penvas-snap').length);
    await page.mouse.up();
    await page.keyboard.up('Control');
    assert.equal((await shape(page, 'shape:moved')).x, 100);
    assert.ok(indicator > 0, 'the snap line is drawn while snapping');
    // The overlay is redrawn at the next animation frame after the drop.
    await page.waitForFunction(() => document.querySelectorAll('.penvas-snap').length === 0, null, { timeout: 2000 });

    // Released modifiers count as held for a moment longer.
    await page.waitForTimeout(300);
    // Without Ctrl a drop 4 units beside the other box's right edge stays there.
    const back = await pageToViewport(page, { x: 150, y: 390 });
    await page.mouse.move(back.x, back.y);
    await page.mouse.down();
    const again = await pageToViewport(page, { x: 254, y: 390 });
    await slowMove(page, back, again, 10);
    await page.mouse.up();
    assert.equal((await shape(page, 'shape:moved')).x, 204);
  } finally {
    await page.close();
  }
});

test('an Alt-drag leaves the box in place and drops a selected copy where the pointer went', async () => {
  const page = await openWithBoxes();
  try {
    const from = await pageToViewport(page, { x: 350, y: 350 });
    const to = await pageToViewport(page, { x: 550, y: 350 });
    await page.keyboard.down('Alt');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await slowMove(page, from, to, 8);
    await page.mouse.up();
    await page.keyboard.up('Alt');
    const result = await page.evaluate(() => {
      const editor = window.__markleafTest.state.editor.value;
      const ids = editor.getCurrentPageShapeIds();
      const selected = editor.call('getSelectedShapeIds');
      return { count: ids.length, selected, copy: editor.getShape(selected[0]) };
    });
    assert.equal(result.count, 3);
    assert.equal((await shape(page, 'shape:moved')).x, 300);
    assert.notEqual(result.selected[0], 'shape:moved');
    assert.deepEqual([result.copy.x, result.copy.y], [500, 300]);
  } finally {
    await page.close();
  }
});
