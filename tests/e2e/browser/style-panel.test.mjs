// The style panel used as a person would: pick a colour and a size, draw,
// restyle the drawn stroke, take it back, and reach the panel by keyboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openEditor() {
  const page = await session.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) errors.push(message.text());
  });
  await page.goto(`${session.server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.waitForTimeout(300);
  return { page, errors };
}

const call = (page, method, args = {}) =>
  page.evaluate(([m, a]) => window.__markleafTest.state.editor.value.call(m, a), [method, args]);
const nextFrames = (page) => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
const strokes = (page) =>
  page.evaluate(() => {
    const editor = window.__markleafTest.state.editor.value;
    return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id)).filter((s) => s.type === 'draw');
  });

// The drawn path's colour and its own height (a horizontal line is as high
// as the stroke is wide).
const drawnStroke = (page, id) =>
  page.evaluate((id) => {
    const node = document.querySelector(`.penvas-shapes [data-shape-id="${id}"] path`);
    const svg = window.__markleafTest.state.editor.value.call('getShapeSvg', { ids: [id], zoom: 1 })[id];
    const probe = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    probe.innerHTML = svg.markup;
    document.body.appendChild(probe);
    const height = probe.querySelector('path').getBBox().height;
    probe.remove();
    return { height, paint: node.getAttribute('fill') === 'none' ? node.getAttribute('stroke') : node.getAttribute('fill') };
  }, id);

async function drawLine(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 20; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 20, from.y + ((to.y - from.y) * i) / 20);
  await page.mouse.up();
  await nextFrames(page);
}

const panel = (page) => page.getByTestId('style-panel');
// The panel is folded into one button until the pointer or the keyboard is on it.
const toggle = (page) => page.getByRole('button', { name: 'Styles', exact: true });
const pressed = (page, group) =>
  panel(page).getByRole('group', { name: group, exact: true }).locator('button[aria-pressed="true"]').getAttribute('aria-label');

test('a colour and size picked in the panel draw, restyle the selection and undo', async () => {
  const { page, errors } = await openEditor();
  try {
    assert.equal(await call(page, 'getCurrentToolId'), 'draw');
    assert.equal(await panel(page).count(), 0, 'folded: nothing of the drawing is covered');
    await toggle(page).hover();
    assert.equal(await pressed(page, 'Color'), 'Orange', 'the page starts drawing in orange');
    assert.equal(await panel(page).getByRole('button', { name: 'White' }).count(), 0, 'white only by its key');

    await panel(page).getByRole('button', { name: 'Blue', exact: true }).click();
    const blueSwatch = await panel(page)
      .getByRole('button', { name: 'Blue', exact: true })
      .locator('.penvas-style-swatch-dot')
      .evaluate((dot) => getComputedStyle(dot).backgroundColor);
    await panel(page).getByRole('button', { name: 'Medium' }).click();
    assert.equal(await pressed(page, 'Size'), 'Medium');
    await drawLine(page, { x: 300, y: 300 }, { x: 600, y: 300 });
    const [stroke] = await strokes(page);
    assert.equal(stroke.props.color, 'blue');
    assert.equal(stroke.props.size, 'm');
    const drawn = await drawnStroke(page, stroke.id);
    assert.equal(drawn.paint, '#4465e9');
    // The swatch shows the colour the stroke is drawn in: both are the core's palette.
    assert.equal(blueSwatch, 'rgb(68, 101, 233)');
    // A mouse stroke's simulated pressure thickens it by up to half its width.
    assert.ok(drawn.height >= 7 * 0.9 && drawn.height <= 7 * 1.5, JSON.stringify(drawn));

    await page.keyboard.press('v');
    await page.mouse.click(450, 300);
    assert.deepEqual(await call(page, 'getSelectedShapeIds'), [stroke.id]);
    assert.equal(await panel(page).count(), 0, 'folded again once the pointer left it');
    await toggle(page).hover();
    assert.equal(await pressed(page, 'Color'), 'Blue');
    await panel(page).getByRole('button', { name: 'Red', exact: true }).click();
    assert.equal((await strokes(page))[0].props.color, 'red');
    await nextFrames(page);
    assert.equal((await drawnStroke(page, stroke.id)).paint, '#e03131');

    await page.keyboard.press('Control+z');
    assert.equal((await strokes(page))[0].props.color, 'blue');
    await nextFrames(page);
    assert.equal((await drawnStroke(page, stroke.id)).paint, '#4465e9');
    assert.equal(await pressed(page, 'Color'), 'Blue');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the keyboard reaches the swatches, moves within them and picks', async () => {
  const { page, errors } = await openEditor();
  try {
    await page.evaluate(() => {
      const editor = window.__markleafTest.state.editor.value;
      editor.createShapes([{ id: 'shape:box', type: 'geo', x: 100, y: 100, props: { w: 100, h: 100, color: 'green' } }]);
      editor.call('setCurrentTool', { id: 'select' });
      editor.call('select', { ids: ['shape:box'] });
      document.activeElement?.blur();
    });
    // From the top of the page, Tab passes the page's own buttons, then the
    // folded panel's button, which unfolds it, and enters it at the chosen
    // swatch.
    const inPanel = () => page.evaluate(() => document.activeElement?.closest('[data-testid="style-panel"]') != null);
    let presses = 0;
    while (!(await inPanel()) && presses < 20) {
      await page.keyboard.press('Tab');
      presses += 1;
    }
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label'));
    assert.equal(await focused(), 'Green', 'Tab lands on the chosen swatch');
    assert.equal(await page.evaluate(() => document.activeElement.closest('.penvas-style-root').querySelector('button').getAttribute('aria-label')), 'Styles');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focused(), 'Light green');
    await page.keyboard.press('Enter');
    assert.equal((await call(page, 'getShape', { id: 'shape:box' })).props.color, 'light-green');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Opacity');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'None', 'the next group: fill');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focused(), 'Semi');
    await page.keyboard.press('Space');
    assert.equal((await call(page, 'getShape', { id: 'shape:box' })).props.fill, 'semi');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the panel follows the tool and the selection within a frame and costs nothing while idle', async (t) => {
  const { page, errors } = await openEditor();
  try {
    const sections = () =>
      page.evaluate(() => [...document.querySelectorAll('[data-testid="style-panel"] [role="group"]')].map((g) => g.getAttribute('aria-label')));
    // Pressing the folded panel's button unfolds it, and a tool switch shows
    // its styles, within the frame: timed to the panel's DOM change, as a
    // mutation observer sees it; the best of five, as the machine may be
    // busy with other work.
    const timed = (act) =>
      page.evaluate(async (act) => {
        const host = document.querySelector('.penvas-style-panel-host');
        const editor = window.__markleafTest.state.editor.value;
        const settle = () => new Promise((ok) => setTimeout(ok, 50));
        const groupsShown = () =>
          [...document.querySelectorAll('[data-testid="style-panel"] [role="group"]')].map((g) => g.getAttribute('aria-label'));
        let best = Infinity;
        let groups = [];
        for (let i = 0; i < 5; i++) {
          let changedAt = null;
          const observer = new MutationObserver((records) => {
            if (records.some((r) => r.target !== host)) changedAt ??= performance.now();
          });
          observer.observe(host, { childList: true, subtree: true, attributes: true });
          const start = performance.now();
          if (act === 'open') document.querySelector('.penvas-style-toggle').click();
          else editor.call('setCurrentTool', { id: 'text' });
          await settle();
          observer.disconnect();
          groups = groupsShown();
          best = Math.min(best, changedAt === null ? Infinity : changedAt - start);
          if (i === 4) break;
          // Back to where it started, for the next round.
          if (act === 'open') document.querySelector('.penvas-style-toggle').click();
          else editor.call('setCurrentTool', { id: 'draw' });
          await settle();
        }
        return { ms: best, groups };
      }, act);
    const opened = await timed('open');
    opened.shown = opened.groups.length > 0;
    assert.ok(opened.shown && opened.ms < 16, JSON.stringify(opened));
    t.diagnostic(`panel unfolded: ${opened.ms.toFixed(2)} ms`);
    await page.mouse.move(100, 700);
    assert.deepEqual(await sections(), ['Color', 'Fill', 'Dash', 'Size'], 'pressed, it stays unfolded');

    const switched = await timed('tool');
    assert.deepEqual(switched.groups, ['Color', 'Size', 'Font', 'Align']);
    assert.ok(switched.ms < 16, `tool switch to panel shown: ${switched.ms} ms`);
    t.diagnostic(`tool switch to the panel redrawn: ${switched.ms.toFixed(2)} ms (reading the core: ${await page.getByTestId('style-panel').evaluate((e) => e.closest('.penvas-style-panel-host').dataset.updateMs)} ms)`);

    await call(page, 'setCurrentTool', { id: 'hand' });
    await nextFrames(page);
    assert.equal(await panel(page).getAttribute('data-disabled'), 'true');
    assert.ok(await panel(page).getByRole('button', { name: 'Blue', exact: true }).isDisabled());

    // A red and a blue stroke selected together: the colour is mixed.
    await page.evaluate(() => {
      const editor = window.__markleafTest.state.editor.value;
      editor.createShapes([
        { id: 'shape:r', type: 'draw', x: 100, y: 100, props: { color: 'red' } },
        { id: 'shape:b', type: 'draw', x: 200, y: 100, props: { color: 'blue' } },
      ]);
      editor.call('setCurrentTool', { id: 'select' });
      editor.call('select', { ids: ['shape:r', 'shape:b'] });
    });
    await nextFrames(page);
    assert.equal(await panel(page).getByText('Mixed').count(), 1);
    assert.equal(await panel(page).locator('[role="group"][aria-label="Color"] button[aria-pressed="true"]').count(), 0);

    const idleCalls = await page.evaluate(async () => {
      const editor = window.__markleafTest.state.editor.value;
      const original = editor.call;
      const seen = [];
      editor.call = function (method, ...args) {
        if (!['getCanvasFrame', 'tick', 'runDueTimers', 'nextTimerDueMs'].includes(method)) seen.push(method);
        return original.call(this, method, ...args);
      };
      await new Promise((ok) => setTimeout(ok, 500));
      editor.call = original;
      return seen;
    });
    assert.deepEqual(idleCalls, [], 'nothing but the canvas frame asks the core while idle');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
