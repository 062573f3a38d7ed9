// Shapes copied and pasted with the keyboard through Chromium's own
// clipboard, and text pasted with Shift as a text shape.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { openWithTwoBoxes, pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

// Every shape of the page and every binding, as the editor holds them.
function documentRecords(page) {
  return page.evaluate(() => {
    const records = Object.values(window.__markleafTest.editor().getSnapshot().document.store);
    return {
      shapes: records.filter((r) => r.typeName === 'shape'),
      bindings: records.filter((r) => r.typeName === 'binding'),
    };
  });
}

async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
  }
  await page.mouse.up();
}

test('a box and the arrow bound to it, copied and pasted with the keys, come back joined', async () => {
  const page = await openWithTwoBoxes(session, ['shape:a', 'shape:b']);
  try {
    await page.evaluate(() => window.__markleafTest.editor().call('setCurrentTool', { id: 'arrow' }));
    await drag(page, await pageToViewport(page, { x: 150, y: 150 }), await pageToViewport(page, { x: 350, y: 350 }));
    const drawn = await documentRecords(page);
    const arrow = drawn.shapes.find((s) => s.type === 'arrow');
    assert.ok(arrow, 'an arrow was drawn');
    assert.deepEqual(drawn.bindings.map((b) => b.toId).sort(), ['shape:a', 'shape:b']);

    await page.evaluate((id) => window.__markleafTest.editor().call('select', { ids: ['shape:b', id] }), arrow.id);
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('Control+c');
    await page.keyboard.press('Control+v');

    const after = await documentRecords(page);
    const arrows = after.shapes.filter((s) => s.type === 'arrow');
    assert.equal(arrows.length, 2, 'the arrow was pasted');
    const copy = arrows.find((s) => s.id !== arrow.id);
    const boxCopy = after.shapes.find((s) => s.type === 'geo' && !['shape:a', 'shape:b'].includes(s.id));
    assert.ok(boxCopy, 'the box was pasted');
    const copyBindings = after.bindings.filter((b) => b.fromId === copy.id);
    assert.deepEqual(copyBindings.map((b) => [b.props.terminal, b.toId]), [['end', boxCopy.id]], 'bound to the new box only');
    const selected = await page.evaluate(() => window.__markleafTest.editor().call('getSelectedShapeIds'));
    assert.deepEqual([...selected].sort(), [boxCopy.id, copy.id].sort());
    assert.equal(await page.evaluate(() => window.__markleafTest.editor().canUndo()), true);
  } finally {
    await page.close();
  }
});

test('text pasted with Shift becomes one text shape, aligned to the start', async () => {
  const page = await openWithTwoBoxes(session, ['shape:a', 'shape:b']);
  try {
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.down('Shift');
    const taken = await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', '    first line\n      second line\n');
      const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
      document.activeElement.dispatchEvent(event);
      return event.defaultPrevented;
    });
    await page.keyboard.up('Shift');
    assert.equal(taken, true);
    const texts = (await documentRecords(page)).shapes.filter((s) => s.type === 'text');
    assert.equal(texts.length, 1);
    const plain = await page.evaluate(
      (doc) => window.__markleafTest.editor().call('richTextToPlainText', { richText: doc }),
      texts[0].props.richText,
    );
    assert.equal(plain, 'first line\n  second line');
    assert.equal(texts[0].props.textAlign, 'start');
  } finally {
    await page.close();
  }
});

test('Copy from the Edit menu fills the clipboard; a Paste the clipboard refuses to read is told', async () => {
  const page = await openWithTwoBoxes(session, ['shape:a', 'shape:b']);
  try {
    await page.evaluate(() => window.__markleafTest.editor().call('select', { ids: ['shape:a'] }));
    const openEdit = async () => {
      await page.locator('.penvas-ui-main-menu button').first().click();
      await page.locator('.penvas-ui [data-item-id="edit"]').click();
    };
    await openEdit();
    await page.locator('.penvas-ui [data-item-id="copy"]').click();
    // The copy is there for the keys to paste.
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('Control+v');
    assert.equal((await documentRecords(page)).shapes.length, 3);

    await openEdit();
    await page.locator('.penvas-ui [data-item-id="paste"]').click();
    await page.getByText('Pasting failed').waitFor();
    assert.equal((await documentRecords(page)).shapes.length, 3);
  } finally {
    await page.close();
  }
});
