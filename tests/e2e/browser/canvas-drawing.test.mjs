// Drawing, zooming and writing in the page's editor with the real core.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openEditor() {
  const page = await session.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    // The static server has no favicon; the browser's own 404 for it is no fault of the page.
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) errors.push(message.text());
  });
  await page.goto(`${session.server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  // Let the canvas report its size.
  await page.waitForTimeout(300);
  return { page, errors };
}

const call = (page, method, args = {}) =>
  page.evaluate(([m, a]) => window.__markleafTest.state.editor.value.call(m, a), [method, args]);

const nextFrames = (page) => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));

const shapesOfType = (page, type) =>
  page.evaluate((t) => {
    const editor = window.__markleafTest.state.editor.value;
    return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id)).filter((s) => s.type === t);
  }, type);

async function drawLine(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 20; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 20, from.y + ((to.y - from.y) * i) / 20);
  }
  await page.mouse.up();
  await nextFrames(page);
}

// The drawn stroke's height on screen and in its own markup (a horizontal
// line is as high as the stroke is wide).
const strokeHeights = (page, id) =>
  page.evaluate((id) => {
    const node = document.querySelector(`.penvas-shapes [data-shape-id="${id}"] path`);
    const svg = window.__markleafTest.state.editor.value.call('getShapeSvg', { ids: [id], zoom: 1 })[id];
    const probe = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    probe.innerHTML = svg.markup;
    document.body.appendChild(probe);
    const own = probe.querySelector('path').getBBox().height;
    probe.remove();
    return { screen: node.getBoundingClientRect().height, markup: own, fill: node.getAttribute('fill'), stroke: node.getAttribute('stroke') };
  }, id);

test('drawing with the mouse makes orange strokes 20 units wide at xl and 7 at m', async () => {
  const opened = await openEditor();
  const { page, errors } = opened;
  try {
    assert.equal(await call(page, 'getCurrentToolId'), 'draw');
    await drawLine(page, { x: 300, y: 300 }, { x: 600, y: 300 });
    const [xl] = await shapesOfType(page, 'draw');
    assert.equal(xl.props.color, 'orange');
    assert.equal(xl.props.size, 'xl');
    const xlHeights = await strokeHeights(page, xl.id);

    await page.evaluate(() => window.__markleafTest.state.editor.value.setStyleForNextShapes('penvas:size', 'm'));
    await drawLine(page, { x: 300, y: 500 }, { x: 600, y: 500 });
    const m = (await shapesOfType(page, 'draw')).find((s) => s.id !== xl.id);
    assert.equal(m.props.size, 'm');
    const mHeights = await strokeHeights(page, m.id);
    // A mouse stroke's simulated pressure thickens it by up to half its
    // width; the ratio between the sizes is the widths' own, 20 : 7.
    const sized = (h, width) => h.screen >= width * 0.9 && h.screen <= width * 1.5 && Math.abs(h.screen - h.markup) < 0.5;
    assert.ok(sized(xlHeights, 20), JSON.stringify(xlHeights));
    assert.ok(sized(mHeights, 7), JSON.stringify(mHeights));
    assert.ok(Math.abs(xlHeights.markup / mHeights.markup - 20 / 7) < 0.3, JSON.stringify({ xlHeights, mHeights }));
    await page.screenshot({ path: '/tmp/markleaf-canvas-strokes.png' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('a frame crosses into the core once: idle frames make one call, a drawing frame needs no second', async () => {
  const { page, errors } = await openEditor();
  try {
    // Every crossing, by method, over ten frames at rest and then over the
    // frames of a stroke (the pointer events' own dispatches left out).
    const counted = (act) =>
      page.evaluate(async (act) => {
        const core = window.__markleafTest.state.editor.value.owner;
        const original = core.call;
        const methods = [];
        core.call = function (handle, method, args) {
          if (method !== 'dispatch') methods.push(method);
          return original.call(this, handle, method, args);
        };
        const frames = () => new Promise((ok) => requestAnimationFrame(() => ok()));
        try {
          if (act === 'idle') {
            for (let i = 0; i < 10; i++) await frames();
          } else {
            const canvas = document.querySelector('.penvas-canvas');
            const box = canvas.getBoundingClientRect();
            const at = (type, i, buttons) =>
              canvas.dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 1, isPrimary: true, pointerType: 'mouse', buttons, button: 0, clientX: box.left + 200 + i * 8, clientY: box.top + 300 }));
            at('pointerdown', 0, 1);
            for (let i = 1; i <= 10; i++) {
              at('pointermove', i, 1);
              await frames();
            }
            at('pointerup', 10, 0);
          }
        } finally {
          core.call = original;
        }
        return methods;
      }, act);
    await nextFrames(page);
    const idle = await counted('idle');
    assert.ok(idle.length >= 9 && idle.length <= 11, JSON.stringify(idle));
    assert.deepEqual([...new Set(idle)], ['getCanvasFrame']);
    const drawing = await counted('draw');
    assert.deepEqual([...new Set(drawing)], ['getCanvasFrame'], 'the stroke\'s new markup comes with the frame');
    assert.equal((await shapesOfType(page, 'draw')).length, 1);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('wheel zooming keeps the page point under the cursor', async () => {
  const opened = await openEditor();
  const { page } = opened;
  try {
    const cursor = { x: 420, y: 330 };
    const before = await call(page, 'screenToPage', cursor);
    await page.mouse.move(cursor.x, cursor.y);
    await page.keyboard.down('Control');
    for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -8);
    await page.keyboard.up('Control');
    await nextFrames(page);
    const camera = await call(page, 'getCamera');
    const after = await call(page, 'screenToPage', cursor);
    assert.ok(camera.z > 1.1, `zoomed in: ${camera.z}`);
    assert.ok(Math.abs(after.x - before.x) < 0.5 && Math.abs(after.y - before.y) < 0.5, JSON.stringify({ before, after }));
    // The drawn page group carries the same camera.
    const transform = await page.evaluate(() => document.querySelector('.penvas-shapes > g').getAttribute('transform'));
    assert.equal(transform, `matrix(${camera.z},0,0,${camera.z},${camera.x * camera.z},${camera.y * camera.z})`);
  } finally {
    await page.close();
  }
});

test('a new text grows as it is typed in, draws in the hand-drawn face, and a blank one goes when editing ends', async () => {
  const opened = await openEditor();
  const { page, errors } = opened;
  try {
    await call(page, 'setCurrentTool', { id: 'text' });
    await page.mouse.click(400, 300);
    await page.locator('.penvas-text-editor').waitFor();
    const [created] = await shapesOfType(page, 'text');
    const widthBefore = (await call(page, 'getShapePageBounds', { id: created.id })).w;
    await page.keyboard.type('Hello there');
    await nextFrames(page);
    const widthAfter = (await call(page, 'getShapePageBounds', { id: created.id })).w;
    assert.ok(widthAfter > widthBefore + 100, `${widthBefore} -> ${widthAfter}`);
    await page.keyboard.press('Escape');
    await nextFrames(page);
    assert.equal(await call(page, 'getEditingShapeId'), null);
    assert.equal(await page.locator('.penvas-text-editor').count(), 0);
    const [kept] = await shapesOfType(page, 'text');
    assert.equal(kept.props.richText.content[0].content[0].text, 'Hello there');
    const drawn = await page.evaluate((id) => {
      const text = [...document.querySelectorAll(`.penvas-shapes [data-shape-id="${id}"] foreignObject *`)].find((e) => e.textContent === 'Hello there' && e.children.length === 0) ??
        document.querySelector(`.penvas-shapes [data-shape-id="${id}"] foreignObject div`);
      const style = getComputedStyle(text);
      return { family: style.fontFamily, size: style.fontSize, loaded: document.fonts.check(`${style.fontSize} penvas_draw`) };
    }, created.id);
    assert.match(drawn.family, /^"?penvas_draw"?,/);
    assert.equal(drawn.size, '44px');
    assert.equal(drawn.loaded, true);
    await page.screenshot({ path: '/tmp/markleaf-canvas-text.png' });

    // A text left blank is gone when editing ends.
    await call(page, 'setCurrentTool', { id: 'text' });
    await page.mouse.click(400, 500);
    await page.locator('.penvas-text-editor').waitFor();
    assert.equal((await shapesOfType(page, 'text')).length, 2);
    await page.keyboard.type('   ');
    await page.keyboard.press('Control+Enter');
    await nextFrames(page);
    assert.deepEqual((await shapesOfType(page, 'text')).map((s) => s.id), [created.id]);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
