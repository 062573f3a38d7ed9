// The editor living in the page's canvas area: mounting, fonts, measuring.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openEditor() {
  const page = await session.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${session.server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  return { page, errors };
}

test('the editor mounts into the canvas area with orange, extra-large strokes', async () => {
  const { page, errors } = await openEditor();
  try {
    const result = await page.evaluate(() => {
      const { state } = window.__markleafTest;
      const editor = state.editor.value;
      return {
        canvas: document.querySelectorAll('.sa-canvas .penvas-canvas').length,
        color: editor.getStyleForNextShape('penvas:color'),
        size: editor.getStyleForNextShape('penvas:size'),
      };
    });
    assert.deepEqual(result, { canvas: 1, color: 'orange', size: 'xl' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('texts are measured in their own faces, which ship with the page', async () => {
  const { page } = await openEditor();
  try {
    const result = await page.evaluate(async () => {
      await document.fonts.ready;
      const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '').startsWith('penvas_'));
      const editor = window.__markleafTest.state.editor.value;
      const measure = (font) => {
        editor.createShapes([{ id: `shape:${font}`, type: 'text', x: 0, y: 0, props: { font, size: 'm', richText: { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Wide glyphs WWW mmm' }] }] } } }]);
        return editor.getShapePageBounds(`shape:${font}`);
      };
      const context = document.createElement('canvas').getContext('2d');
      const width = (font) => {
        context.font = font;
        return context.measureText('Wide glyphs WWW mmm').width;
      };
      return {
        faces: faces.length,
        loaded: faces.filter((f) => f.status === 'loaded').length,
        draw: measure('draw'),
        mono: measure('mono'),
        drawFace: width('24px penvas_draw'),
        fallback: width('24px sans-serif'),
      };
    });
    assert.equal(result.faces, 16);
    assert.equal(result.loaded, 16);
    // One line of an "m" text is 24 · 1.35 high in every face, and as wide
    // as the text in the hand-drawn face (plus one), not in the fallback.
    assert.equal(result.draw.h, 32.4);
    assert.equal(result.mono.h, 32.4);
    assert.ok(Math.abs(result.draw.w - (result.drawFace + 1)) < 1.5, JSON.stringify(result));
    assert.ok(Math.abs(result.drawFace - result.fallback) > 5, 'the hand-drawn face differs from the fallback');
    assert.notEqual(Math.round(result.draw.w), Math.round(result.mono.w));
    const fontRequests = session.server.requests.filter((path) => path.startsWith('/assets/fonts/'));
    assert.ok(fontRequests.includes('/assets/fonts/penvas_draw.woff2'), fontRequests.join(', '));
  } finally {
    await page.close();
  }
});

test('a text shape is drawn on the canvas in the hand-drawn face', async () => {
  const { page, errors } = await openEditor();
  try {
    await page.evaluate(() => {
      const editor = window.__markleafTest.state.editor.value;
      editor.createShapes([{ id: 'shape:hello', type: 'text', x: 100, y: 100, props: { richText: { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Hello' }] }] } } }]);
    });
    const text = page.locator('[data-shape-id="shape:hello"] foreignObject div').first();
    await text.waitFor();
    const drawn = await text.evaluate((element) => {
      const style = getComputedStyle(element);
      const box = element.getBoundingClientRect();
      return { family: style.fontFamily, size: style.fontSize, color: style.color, height: box.height, faceLoaded: document.fonts.check(`${style.fontSize} penvas_draw`) };
    });
    // Orange and extra-large from the mount, in the hand-drawn face, one line high.
    assert.match(drawn.family, /^"?penvas_draw"?/);
    assert.equal(drawn.size, '44px');
    assert.equal(drawn.faceLoaded, true);
    assert.ok(Math.abs(drawn.height - 60) <= 1, String(drawn.height));
    await page.screenshot({ path: '/tmp/markleaf-canvas-text-shape.png' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('a pasted image with a see-through margin lets presses through it once it has loaded', async () => {
  const { page, errors } = await openEditor();
  try {
    const result = await page.evaluate(async () => {
      const editor = window.__markleafTest.state.editor.value;
      const canvas = document.createElement('canvas');
      canvas.width = 400;
      canvas.height = 200;
      const context = canvas.getContext('2d');
      context.fillStyle = '#2060c0';
      context.fillRect(200, 0, 200, 200);
      editor.createAssets([{ id: 'asset:logo', type: 'image', props: { w: 400, h: 200, name: 'logo.png', isAnimated: false, mimeType: 'image/png', src: canvas.toDataURL('image/png') } }]);
      editor.createShapes([{ id: 'shape:logo', type: 'image', x: 100, y: 100, props: { w: 400, h: 200, assetId: 'asset:logo' } }]);
      const at = (x, y) => editor.call('getShapeAtPoint', { x, y, options: { hitInside: true } });
      const before = at(150, 200);
      const deadline = performance.now() + 5000;
      while (at(150, 200) !== null && performance.now() < deadline) await new Promise((r) => setTimeout(r, 50));
      return { before, clear: at(150, 200), solid: at(400, 200) };
    });
    assert.deepEqual(result, { before: 'shape:logo', clear: null, solid: 'shape:logo' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('selection outlines follow the selection as it grows, moves and shrinks', async () => {
  const { page, errors } = await openEditor();
  try {
    const outlines = () =>
      page.evaluate(async () => {
        await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
        return [...document.querySelectorAll('.penvas-overlay rect.penvas-selection')].map((r) => ['x', 'y', 'width'].map((a) => Number(r.getAttribute(a))));
      });
    const call = (method, args) => page.evaluate(([method, args]) => window.__markleafTest.state.editor.value.call(method, args), [method, args]);
    await call('createShapes', { shapes: [0, 1, 2].map((i) => ({ id: `shape:b${i}`, type: 'geo', x: 100 + i * 150, y: 100, props: { w: 100, h: 80 } })) });
    await call('setSelectedShapes', { ids: ['shape:b0', 'shape:b1', 'shape:b2'] });
    assert.deepEqual(await outlines(), [[100, 100, 100], [250, 100, 100], [400, 100, 100]]);
    await call('updateShapes', { shapes: [{ id: 'shape:b1', type: 'geo', x: 260 }] });
    await call('setSelectedShapes', { ids: ['shape:b1', 'shape:b2'] });
    assert.deepEqual(await outlines(), [[260, 100, 100], [400, 100, 100]]);
    await call('setSelectedShapes', { ids: [] });
    assert.deepEqual(await outlines(), []);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
