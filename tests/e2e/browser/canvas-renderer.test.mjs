// The canvas layer against a scripted stand-in for the core: what it draws,
// what it asks for, and the input records it sends.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../lib/browser.mjs';
import { startPageServer } from '../lib/server.mjs';

// A core stand-in: shapes with markup, a camera, an editing shape; it
// records every call and lets the test push change diffs.
const FAKE = `
export class FakeEditor {
  constructor() {
    this.calls = [];
    // The core it lives in holds no large sources here.
    this.owner = { sources: { urlFor: () => null } };
    this.listeners = new Set();
    this.camera = { x: 0, y: 0, z: 1 };
    this.screen = { x: 0, y: 0, w: 1080, h: 720 };
    this.editing = null;
    // Markup a test gives a shape in place of the stand-in's own.
    this.markupOf = {};
    this.records = {
      'shape:a': { id: 'shape:a', typeName: 'shape', type: 'geo', props: { w: 100, h: 50 } },
      'shape:t': { id: 'shape:t', typeName: 'shape', type: 'text', props: { size: 'm', font: 'draw', scale: 1, autoSize: true, textAlign: 'start', richText: { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Hi' }] }] } } },
    };
    this.rendering = [
      { id: 'shape:a', opacity: 1, transform: [1, 0, 0, 1, 10, 20], bounds: { x: 10, y: 20, w: 100, h: 50 }, clip: null },
      { id: 'shape:img', opacity: 0.5, transform: [1, 0, 0, 1, 200, 20], bounds: { x: 200, y: 20, w: 40, h: 30 }, clip: [[200, 20], [220, 20], [220, 40]] },
      { id: 'shape:gone', opacity: 1, transform: [1, 0, 0, 1, 0, 0], bounds: { x: 0, y: 0, w: 10, h: 10 }, clip: [] },
      { id: 'shape:far', opacity: 1, transform: [1, 0, 0, 1, 9000, 9000], bounds: { x: 9000, y: 9000, w: 10, h: 10 }, clip: null },
      { id: 'shape:t', opacity: 1, transform: [1, 0, 0, 1, 300, 300], bounds: { x: 300, y: 300, w: 40, h: 32.4 }, clip: null },
    ];
  }
  subscribe(listener) { this.listeners.add(listener); return () => this.listeners.delete(listener); }
  emit(changes) { for (const l of this.listeners) l({ changes: { added: {}, updated: {}, removed: {}, ...changes }, source: 'user' }); }
  getShape(id) { return this.records[id] ?? null; }
  getAssets() { return [{ id: 'asset:1', typeName: 'asset', type: 'image', props: { src: 'data:image/png;base64,iVBORw0KGgo=' }, meta: {} }]; }
  updateShapes(shapes) { this.calls.push(['updateShapes', shapes]); }
  undo() {} redo() {} markHistoryStoppingPoint() {} deleteShapes() {}
  svgs(ids) {
    return Object.fromEntries(ids.map((id) => [id, this.markupOf[id] !== undefined
        ? { markup: this.markupOf[id], background: null, defs: [], fontFaces: [] }
        : id === 'shape:img'
        ? { markup: '<image data-penvas-asset="asset:1" width="40" height="30"/>', background: null, defs: [], fontFaces: [] }
        : id === 'shape:t'
        ? { markup: '<foreignObject width="40" height="33"><div xmlns="http://www.w3.org/1999/xhtml" style="color: rgb(255, 0, 0); font-family: penvas_draw">Hi</div></foreignObject>', background: null, defs: [], fontFaces: ['penvas_draw'] }
        : { markup: '<rect width="100" height="50" fill="green"/>', background: '<rect width="100" height="50" fill="yellow"/>', defs: [], fontFaces: [] }]));
  }
  call(method, args = {}) {
    this.calls.push([method, args]);
    switch (method) {
      case 'getCanvasFrame': {
        const frame = {
          camera: this.camera,
          viewport: { x: -this.camera.x, y: -this.camera.y, w: this.screen.w / this.camera.z, h: this.screen.h / this.camera.z },
          editingId: this.editing, selectedIds: [], hoveredId: null, brush: null, scribbles: [], controls: null,
          snaps: { points: [], gaps: [] }, cursor: { type: 'cross', rotation: 0 }, colorScheme: 'light',
          markup: this.svgs(args.markupFor ?? []),
        };
        if (args.shapes) frame.shapes = this.rendering;
        return frame;
      }
      case 'getRenderingShapes': return this.rendering;
      case 'getShapeSvg': return this.svgs(args.ids);
      case 'updateViewportScreenBounds': this.screen = args; return null;
      // The stand-in's only editable shape is a text.
      case 'getEditingTarget': return this.editing ? { id: this.editing, kind: 'richText' } : null;
      case 'setEditingShape': this.editing = args.id; return null;
      default: return null;
    }
  }
}
`;

async function bundle() {
  const result = await build({
    stdin: {
      contents: `export { mountEditor } from './editor/web/mount.ts';\n${FAKE}`,
      resolveDir: fileURLToPath(new URL('../../..', import.meta.url)),
      loader: 'ts',
    },
    bundle: true,
    format: 'esm',
    target: 'es2022',
    write: false,
    logLevel: 'warning',
  });
  return result.outputFiles[0].text;
}

let server;
let browser;
let page;

before(async () => {
  server = await startPageServer({
    '/canvas.js': { type: 'text/javascript', body: await bundle() },
    '/canvas.html': { type: 'text/html', body: '<!doctype html><html><body style="margin:0"><div id="host" style="position:absolute;left:50px;top:40px;width:800px;height:600px"></div></body></html>' },
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function mount() {
  page = await browser.context.newPage();
  await page.goto(`${server.url}/canvas.html`);
  await page.evaluate(async () => {
    const { mountEditor, FakeEditor } = await import('/canvas.js');
    window.editor = new FakeEditor();
    window.mounted = mountEditor(document.getElementById('host'), window.editor);
    window.mounted.flush();
  });
}

const callsOf = (method) => page.evaluate((m) => window.editor.calls.filter(([name]) => name === m).map(([, args]) => args), method);

test('shapes are drawn in paint order with transform, clip and opacity; culled and clipped-away shapes are left out', async () => {
  await mount();
  try {
    const drawn = await page.evaluate(() =>
      [...document.querySelectorAll('.penvas-shapes [data-shape-id]')].map((g) => ({
        id: g.getAttribute('data-shape-id'),
        transform: g.firstElementChild.getAttribute('transform'),
        clip: g.getAttribute('clip-path') !== null,
        opacity: g.getAttribute('opacity'),
      })),
    );
    assert.deepEqual(drawn, [
      { id: 'shape:a', transform: 'matrix(1,0,0,1,10,20)', clip: false, opacity: null },
      { id: 'shape:img', transform: 'matrix(1,0,0,1,200,20)', clip: true, opacity: '0.5' },
      { id: 'shape:t', transform: 'matrix(1,0,0,1,300,300)', clip: false, opacity: null },
    ]);
    const details = await page.evaluate(() => ({
      href: document.querySelector('[data-penvas-asset]').getAttribute('href'),
      clipPoints: document.querySelector('clipPath polygon').getAttribute('points'),
      background: document.querySelectorAll('[data-background-of="shape:a"] rect').length,
      cursor: document.querySelector('.penvas-canvas').style.cursor,
    }));
    assert.match(details.href, /^blob:/);
    assert.equal(details.clipPoints, '200,20 220,20 220,40');
    assert.equal(details.background, 1);
    assert.equal(details.cursor, 'crosshair');
    // The canvas reported its box in client pixels.
    assert.deepEqual((await callsOf('updateViewportScreenBounds'))[0], { x: 50, y: 40, w: 800, h: 600, windowW: 1200, windowH: 800 });

    // A flush that changes one shape's props asks for that shape's markup
    // only, with the frame; a camera move asks for nothing but the frame and
    // the shapes it brings into view.
    await page.evaluate(() => {
      editor.calls.length = 0;
      const before = editor.records['shape:a'];
      editor.emit({ updated: { 'shape:a': [before, { ...before, props: { w: 120, h: 50 } }] } });
      mounted.flush();
      editor.calls.length = 0;
      editor.camera = { x: -8900, y: -8900, z: 1 };
      editor.emit({ updated: { 'camera:page:1': [{ id: 'camera:page:1', typeName: 'camera' }, { id: 'camera:page:1', typeName: 'camera' }] } });
      mounted.flush();
    });
    const afterPan = await page.evaluate(() => ({
      asked: editor.calls.map(([m, a]) => (m === 'getShapeSvg' ? `${m} ${a.ids}` : m)),
      drawn: [...document.querySelectorAll('.penvas-shapes [data-shape-id]')].map((g) => g.getAttribute('data-shape-id')),
    }));
    assert.deepEqual(afterPan.drawn, ['shape:far']);
    assert.ok(!afterPan.asked.includes('getRenderingShapes'), afterPan.asked.join());
    assert.ok(afterPan.asked.includes('getShapeSvg shape:far'), afterPan.asked.join());
  } finally {
    await page.close();
  }
});

test('new markup that differs only in attribute values keeps the elements; what it draws equals a fresh parse', async () => {
  await mount();
  try {
    const label = (text) => `<foreignObject width="40" height="20"><div xmlns="http://www.w3.org/1999/xhtml">${text}</div></foreignObject>`;
    const body = (d, stroke, extra = '') =>
      `<defs><clipPath id="c"><path clip-rule="evenodd" d="M-9,-9h99v99Z"/></clipPath></defs><g clip-path="url(#c)"><path d="${d}" stroke="${stroke}"${extra}/></g>`;
    // Each markup in turn, with whether the body path is still the element
    // drawn for the markup before it.
    const steps = [
      { markup: body('M0,0L10,10', 'red') + label('a'), kept: false },
      { markup: body('M0,0L20,15', 'blue') + label('a'), kept: true },
      { markup: body('M0,0L20,15', 'blue', ' data-t="a &amp; b &lt;c&gt; &quot;q&quot; &#39;s&#39; &#x263A;&#9731;"') + label('a'), kept: false },
      { markup: body('M0,0L21,15', 'blue', ' data-t="&lt;&gt;&amp;&amp;amp;"') + label('a'), kept: true },
      // Left to the parser: a code point it replaces, a reference it alone knows.
      { markup: body('M0,0L22,15', 'blue', ' data-t="&#0;"') + label('a'), kept: false },
      { markup: body('M0,0L23,15', 'blue', ' data-t="x"') + label('a'), kept: false },
      { markup: body('M0,0L23,15', 'blue', ' data-t="&nbsp;x"') + label('a'), kept: false },
      { markup: body('M0,0L24,15', 'blue', ' data-t="x"') + label('a &amp; b'), kept: false },
      { markup: body('M0,0L24,15', 'blue', ' data-t="y"') + label('a &amp; b'), kept: true },
      { markup: body('M0,0L24,15', 'blue', ' data-t="y"') + label('c'), kept: false },
      { markup: body('M0,0L24,15', 'blue', ' data-t="y"') + label('c') + '<circle r="2"/>', kept: false },
      { markup: body('M0,0L24,15', 'blue', ' data-t="y"') + label('c') + '<circle r="3"/>', kept: true },
      { markup: '', kept: false },
      { markup: body('M0,0L10,10', 'red'), kept: false },
    ];
    const seen = await page.evaluate((steps) => {
      const drawn = () => document.querySelector('[data-shape-id="shape:a"] > g');
      const fresh = (markup) => {
        const g = document.createElementNS('http://www.w3.org/2000/svg', 'g');
        document.querySelector('.penvas-shapes').appendChild(g);
        g.innerHTML = markup;
        const text = g.innerHTML;
        g.remove();
        return text;
      };
      let previous = null;
      return steps.map(({ markup }) => {
        const before = editor.records['shape:a'];
        editor.markupOf['shape:a'] = markup;
        editor.emit({ updated: { 'shape:a': [before, (editor.records['shape:a'] = { ...before, props: { ...before.props, w: before.props.w + 1 } })] } });
        mounted.flush();
        const path = drawn().querySelector('g > path');
        const kept = previous !== null && path === previous;
        previous = path;
        return { kept, same: drawn().innerHTML === fresh(markup) };
      });
    }, steps);
    assert.deepEqual(
      seen,
      steps.map(({ kept }) => ({ kept, same: true })),
    );
  } finally {
    await page.close();
  }
});

test('pointer, wheel and keys reach the core as input records; the page does not scroll', async () => {
  await mount();
  try {
    await page.evaluate(() => document.addEventListener('wheel', (e) => (window.wheelPrevented = e.defaultPrevented)));
    await page.mouse.move(150, 140);
    await page.mouse.down();
    await page.mouse.move(170, 150);
    await page.mouse.up();
    await page.mouse.wheel(0, 30);
    await page.keyboard.press('d');
    const events = (await callsOf('dispatch')).map(({ event }) => event);
    const names = events.map((e) => e.name ?? e.type);
    assert.deepEqual(names.filter((n) => n !== 'pointer_move'), ['pointer_down', 'pointer_up', 'wheel', 'key_down', 'key_up']);
    const down = events.find((e) => e.name === 'pointer_down');
    assert.deepEqual(
      { point: down.point, pointerType: down.pointerType, button: down.button, target: down.target },
      { point: { x: 150, y: 140, z: 0.5 }, pointerType: 'mouse', button: 0, target: 'canvas' },
    );
    assert.deepEqual(events.find((e) => e.type === 'wheel').delta, { x: 0, y: 30, z: 0 });
    assert.equal(await page.evaluate(() => window.wheelPrevented), true);
    assert.equal(events.find((e) => e.name === 'key_down').key, 'd');
    // Frames tick the core.
    assert.ok((await callsOf('getCanvasFrame')).some((args) => typeof args.elapsedMs === 'number'));
    await page.evaluate(() => window.mounted.dispose());
    assert.equal(await page.locator('.penvas-canvas').count(), 0, 'dispose removes the canvas');
  } finally {
    await page.close();
  }
});

test('the text being edited gets an editing element that writes rich text and ends on Escape', async () => {
  await mount();
  try {
    await page.evaluate(() => {
      editor.camera = { x: -150, y: -200, z: 2 };
      editor.emit({ updated: { 'camera:page:1': [{ id: 'camera:page:1', typeName: 'camera' }, { id: 'camera:page:1', typeName: 'camera' }] } });
      editor.editing = 'shape:t';
      mounted.flush();
    });
    const editorBox = page.locator('.penvas-text-editor');
    await editorBox.waitFor();
    // The box sits exactly over the drawn text, at the camera's zoom.
    const boxes = await page.evaluate(() => {
      const rect = (el) => { const r = el.getBoundingClientRect(); return [Math.round(r.left), Math.round(r.top)]; };
      return {
        editor: rect(document.querySelector('.penvas-text-editor')),
        drawn: rect(document.querySelector('.penvas-shapes [data-shape-id="shape:t"] foreignObject')),
        scale: document.querySelector('.penvas-text-editor').getBoundingClientRect().height / document.querySelector('.penvas-text-editor').offsetHeight,
      };
    });
    assert.deepEqual(boxes.editor, boxes.drawn);
    assert.deepEqual(boxes.editor, [50 + (300 - 150) * 2, 40 + (300 - 200) * 2]);
    assert.ok(Math.abs(boxes.scale - 2) < 0.05, String(boxes.scale));
    const look = await editorBox.evaluate((el) => ({
      text: el.textContent,
      color: getComputedStyle(el).color,
      font: getComputedStyle(el).fontFamily,
      size: getComputedStyle(el).fontSize,
      focused: document.activeElement === el,
      hiddenDrawn: document.querySelector('.penvas-shapes [data-shape-id="shape:t"]').style.visibility,
    }));
    assert.deepEqual(look, { text: 'Hi', color: 'rgb(255, 0, 0)', font: 'penvas_draw, sans-serif', size: '24px', focused: true, hiddenDrawn: 'hidden' });
    await page.keyboard.type(' there');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('x');
    await page.keyboard.press('Control+b');
    await page.keyboard.type('y');
    await page.keyboard.press('Shift+ArrowLeft');
    await page.keyboard.press('Control+e');
    const written = (await callsOf('updateShapes')).at(-1)[0];
    assert.equal(written.id, 'shape:t');
    assert.deepEqual(written.props.richText.content.map((p) => p.content), [
      [{ type: 'text', text: 'Hi there' }],
      [{ type: 'text', text: 'x' }, { type: 'text', text: 'y', marks: [{ type: 'bold' }, { type: 'code' }] }],
    ]);
    await page.keyboard.press('Escape');
    assert.deepEqual((await callsOf('setEditingShape')).at(-1), { id: null });
    await page.evaluate(() => mounted.flush());
    assert.equal(await editorBox.count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement.className), 'penvas-canvas');
  } finally {
    await page.close();
  }
});
