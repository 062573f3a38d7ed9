// Measures the canvas layer alone (not part of the test run) against a
// scripted core that answers at once, so the figures are the web side's own
// cost: node tools/bench/canvas-layer-bench.mjs
// Times run from the event handler: to the end of the frame that drew the
// change (DOM updated), and to the start of the frame after it (painted).
// 1. pointer move → drawn frame while a stroke grows among 500 shapes;
// 2. wheel panning over 4000 shapes: wheel event → drawn frame, and the
//    frame's own work. Median and 95th percentile in milliseconds.
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const FAKE = `
export class FakeCore {
  constructor(count) {
    this.listeners = new Set();
    this.camera = { x: 0, y: 0, z: 1 };
    this.screen = { x: 0, y: 0, w: 1200, h: 800 };
    this.rendering = [];
    const columns = Math.ceil(Math.sqrt(count));
    for (let i = 0; i < count; i++) {
      const x = (i % columns) * 60, y = Math.floor(i / columns) * 60;
      this.rendering.push({ id: 'shape:' + i, opacity: 1, transform: [1, 0, 0, 1, x, y], bounds: { x, y, w: 40, h: 40 }, clip: null });
    }
    this.stroke = [];
  }
  subscribe(l) { this.listeners.add(l); return () => this.listeners.delete(l); }
  emit(updated) { for (const l of this.listeners) l({ changes: { added: {}, updated, removed: {} }, source: 'user' }); }
  getAssets() { return []; }
  getShape() { return null; }
  markup(id) {
    if (id === 'shape:stroke') return '<path fill="orange" d="M0 0' + this.stroke.map((p) => 'L' + p.x + ' ' + p.y).join('') + '"/>';
    const n = Number(id.slice(6));
    return n % 3 === 0
      ? '<foreignObject width="40" height="25"><div xmlns="http://www.w3.org/1999/xhtml" style="font: 18px penvas_draw; color: #e16919">t' + n + '</div></foreignObject>'
      : '<rect width="40" height="40" rx="4" fill="none" stroke="#1d1d1d" stroke-width="3.5"/>';
  }
  svgs(ids) {
    return Object.fromEntries(ids.map((id) => [id, { markup: this.markup(id), background: null, defs: [], fontFaces: [] }]));
  }
  call(method, args = {}) {
    switch (method) {
      case 'getCanvasFrame': {
        const frame = {
          camera: this.camera,
          viewport: { x: -this.camera.x, y: -this.camera.y, w: this.screen.w / this.camera.z, h: this.screen.h / this.camera.z },
          editingId: null, selectedIds: [], hoveredId: null, brush: null, scribbles: [], controls: null,
          snaps: { points: [], gaps: [] }, cursor: { type: 'default', rotation: 0 }, colorScheme: 'light',
          markup: this.svgs(args.markupFor ?? []),
        };
        if (args.shapes) frame.shapes = this.rendering;
        return frame;
      }
      case 'getRenderingShapes': return this.rendering;
      case 'getShapeSvg': return this.svgs(args.ids);
      case 'updateViewportScreenBounds': this.screen = args; return null;
      case 'dispatch': {
        const e = args.event;
        if (e.type === 'wheel') {
          this.camera = { ...this.camera, x: this.camera.x + e.delta.x, y: this.camera.y + e.delta.y };
          this.emit({ camera: [{ id: 'camera', typeName: 'camera' }, { id: 'camera', typeName: 'camera' }] });
        } else if (e.name === 'pointer_move' && e.buttons !== 0) {
          if (!this.rendering.some((s) => s.id === 'shape:stroke')) this.rendering.push({ id: 'shape:stroke', opacity: 1, transform: [1, 0, 0, 1, 0, 0], bounds: null, clip: null });
          this.stroke.push({ x: e.point.x, y: e.point.y });
          const before = { id: 'shape:stroke', typeName: 'shape', props: { n: this.stroke.length - 1 } };
          this.emit({ 'shape:stroke': [before, { ...before, props: { n: this.stroke.length } }] });
        }
        return null;
      }
      default: return null;
    }
  }
}
`;

const bundle = await build({
  stdin: { contents: `export { mountEditor } from './editor/web/mount.ts';\n${FAKE}`, resolveDir: fileURLToPath(new URL('../..', import.meta.url)), loader: 'ts' },
  bundle: true, format: 'esm', target: 'es2022', write: false, logLevel: 'warning',
});
const server = await startPageServer({
  '/bench.js': { type: 'text/javascript', body: bundle.outputFiles[0].text },
  '/bench.html': { type: 'text/html', body: '<!doctype html><body style="margin:0"><div id="host" style="position:absolute;inset:0"></div></body>' },
});
const browser = await launchBrowser();

const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor((p / 100) * values.length))];
const summary = (v) => ({ n: v.length, median: +percentile(v, 50).toFixed(2), p95: +percentile(v, 95).toFixed(2) });

async function open(count) {
  const page = await browser.context.newPage();
  await page.goto(`${server.url}/bench.html`);
  await page.evaluate(async (count) => {
    const { mountEditor, FakeCore } = await import('/bench.js');
    window.frames_ = [];
    window.events_ = [];
    window.rafs_ = [];
    const raf = (t) => { window.rafs_.push(performance.now()); requestAnimationFrame(raf); };
    requestAnimationFrame(raf);
    mountEditor(document.getElementById('host'), new FakeCore(count), { onFrame: (f) => window.frames_.push(f) });
    const canvas = document.querySelector('.penvas-canvas');
    for (const type of ['pointermove', 'wheel']) canvas.addEventListener(type, () => window.events_.push(performance.now()), { capture: true });
  }, count);
  await page.waitForTimeout(500);
  await page.evaluate(() => { window.frames_.length = 0; window.events_.length = 0; });
  return page;
}

const collect = (page) =>
  page.evaluate(() => {
    const latency = [];
    const painted = [];
    for (const t of window.events_) {
      const frame = window.frames_.find((f) => f.start >= t);
      if (!frame) continue;
      latency.push(frame.end - t);
      // The next frame begins once this one has been painted.
      const next = window.rafs_.find((r) => r > frame.end);
      if (next) painted.push(next - t);
    }
    return { latency, painted, work: window.frames_.map((f) => f.end - f.start), mounted: window.frames_.at(-1)?.mountedShapes };
  });

try {
  const draw = await open(500);
  await draw.mouse.move(100, 300);
  await draw.mouse.down();
  for (let i = 0; i < 300; i++) await draw.mouse.move(100 + i * 3, 300 + 80 * Math.sin(i / 10));
  await draw.mouse.up();
  await draw.waitForTimeout(100);
  const d = await collect(draw);
  console.log('stroke among 500 shapes: move→frame', summary(d.latency), 'move→next frame (after paint)', summary(d.painted), 'frame work', summary(d.work), 'mounted', d.mounted);

  const pan = await open(4000);
  await pan.mouse.move(600, 400);
  // Back and forth over the grid, so the view stays full of shapes.
  for (let i = 0; i < 300; i++) await pan.mouse.wheel(Math.floor(i / 50) % 2 ? -20 : 20, Math.floor(i / 50) % 2 ? -14 : 14);
  await pan.waitForTimeout(100);
  const p = await collect(pan);
  console.log('pan over 4000 shapes: wheel→frame', summary(p.latency), 'wheel→next frame (after paint)', summary(p.painted), 'frame work', summary(p.work), 'mounted', p.mounted);
} finally {
  await browser.close();
  await server.close();
}
