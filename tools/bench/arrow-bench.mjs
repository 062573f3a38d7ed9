// Measures moving a shape that arrows are bound to, in headless Chromium
// (not part of the test run):
//   node tools/bench/arrow-bench.mjs
// 50 boxes in a ring, each with an arrow drawn (with the mouse, so the ends
// bind as a user's do) to one box in the middle; then that box is dragged
// around with the select tool and every arrow's end follows it. Figures:
// pointer move → drawn frame, the frame's own work and the core's part of
// it, median and 95th percentile in milliseconds; a frame is 16.7 ms.
// Options: --profile FILE writes a CPU profile of the drag (Chrome's
// .cpuprofile format) and prints the functions that took the most time;
// --wasm DIR takes the core from DIR instead of build/wasm/penvas (a core
// linked with --profiling-funcs names its functions in the profile).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { buildPageVariant } from '../../tests/e2e/lib/page-build.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const summary = (values) => ({ n: values.length, median: +percentile(values, 50).toFixed(2), p95: +percentile(values, 95).toFixed(2) });

const ARROWS = 50;
const HUB = { x: 640, y: 340, size: 120 };
const RING = 300;
const { values: options } = parseArgs({ options: { profile: { type: 'string' }, wasm: { type: 'string' } } });
const root = resolve(new URL('../..', import.meta.url).pathname);

// The page as buildPageVariant makes it, with the core from --wasm.
function buildWithCore(wasmDir) {
  const parent = mkdtempSync(join(tmpdir(), 'markleaf-page-'));
  const dir = join(parent, 'page');
  execFileSync(process.execPath, [join(root, 'tools/build-page.mjs'), '--wasm', resolve(wasmDir), '--out', dir], {
    env: { ...process.env, MARKLEAF_SITE_URL: '', MARKLEAF_TEST_HOOKS: '1' },
    stdio: 'inherit',
  });
  return { dir, remove: () => rmSync(parent, { recursive: true, force: true }) };
}

// Self time per function, largest first.
function topFunctions(profile, count) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const node = byId.get(profile.samples[i]);
    const f = node.callFrame;
    const key = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber}`;
    self.set(key, (self.get(key) ?? 0) + (dt[i] ?? 0) / 1000);
  }
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  return { totalMs: +total.toFixed(1), top: [...self].sort((a, b) => b[1] - a[1]).slice(0, count).map(([k, v]) => `${v.toFixed(1).padStart(8)} ms  ${k}`) };
}

const variant = options.wasm ? buildWithCore(options.wasm) : buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();

try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1600, height: 1000 });
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  const centre = { x: HUB.x + HUB.size / 2, y: HUB.y + HUB.size / 2 };
  const ring = Array.from({ length: ARROWS }, (_, i) => {
    const a = (2 * Math.PI * i) / ARROWS;
    return { x: centre.x + RING * Math.cos(a), y: centre.y + RING * Math.sin(a) };
  });
  await page.evaluate(
    ([hub, ring]) => {
      const editor = window.__markleafTest.state.editor.value;
      const shapes = [{ type: 'geo', x: hub.x, y: hub.y, props: { w: hub.size, h: hub.size, fill: 'solid' } }];
      for (const p of ring) shapes.push({ type: 'geo', x: p.x - 20, y: p.y - 20, props: { w: 40, h: 40 } });
      editor.run({ history: 'ignore' }, [{ method: 'createShapes', args: { shapes } }]);
      editor.call('setCamera', { camera: { x: 0, y: 0, z: 1 } });
    },
    [HUB, ring],
  );
  await page.waitForTimeout(500);
  const box = await page.evaluate(() => document.querySelector('.penvas-canvas').getBoundingClientRect().toJSON());
  const screen = (p) => ({ x: box.left + p.x, y: box.top + p.y });

  for (const p of ring) {
    await page.evaluate(() => window.__markleafTest.state.editor.value.call('setCurrentTool', { id: 'arrow' }));
    const from = screen(p);
    const to = screen(centre);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 4; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 4, from.y + ((to.y - from.y) * i) / 4);
    await page.mouse.up();
    // Apart enough that the next press is no double click.
    await page.waitForTimeout(400);
  }
  const ends = () =>
    page.evaluate(() => {
      const editor = window.__markleafTest.state.editor.value;
      const out = {};
      for (const id of editor.getCurrentPageShapeIds()) {
        const shape = editor.call('getShape', { id });
        if (shape?.type === 'arrow') out[id] = JSON.stringify(editor.call('getShapePageBounds', { id }) ?? shape.props.end);
      }
      return out;
    });
  await page.evaluate(() => {
    const editor = window.__markleafTest.state.editor.value;
    editor.call('setCurrentTool', { id: 'select' });
    editor.call('selectNone', {});
  });
  const before = await ends();
  const arrows = Object.keys(before).length;
  await page.waitForTimeout(300);

  await page.evaluate(() => {
    window.__events = [];
    const canvas = document.querySelector('.penvas-canvas');
    canvas.addEventListener('pointermove', () => window.__events.push(performance.now()), { capture: true });
  });
  // Grab the hub near its corner (clear of the arrows' heads) and circle it.
  const grab = screen({ x: HUB.x + 12, y: HUB.y + 12 });
  await page.mouse.move(grab.x, grab.y);
  await page.mouse.down();
  await page.evaluate(() => (window.__markleafFrames.length = 0));
  const cdp = options.profile ? await page.context().newCDPSession(page) : null;
  if (cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  const moves = 200;
  for (let i = 0; i < moves; i++) {
    const a = (2 * Math.PI * i) / 100;
    await page.mouse.move(grab.x + 120 * Math.sin(a), grab.y + 80 * (1 - Math.cos(a)));
  }
  await page.waitForTimeout(200);
  if (cdp) {
    const { profile } = await cdp.send('Profiler.stop');
    writeFileSync(options.profile, JSON.stringify(profile));
    const { totalMs, top } = topFunctions(profile, 40);
    console.log(`profile: ${totalMs} ms sampled; self time by function:\n${top.join('\n')}`);
  }
  const result = await page.evaluate(() => {
    const frames = window.__markleafFrames;
    const latency = [];
    for (const t of window.__events) {
      const frame = frames.find((f) => f.start >= t);
      if (frame) latency.push(frame.end - t);
    }
    return { latency, work: frames.map((f) => f.end - f.start), core: frames.map((f) => f.coreMs ?? 0) };
  });
  await page.mouse.up();
  await page.waitForTimeout(200);
  const after = await ends();
  const followed = Object.keys(before).filter((id) => after[id] !== before[id]).length;
  console.log(`moving a box with ${arrows} bound arrows (${followed} of them followed it): move→frame`, summary(result.latency), 'frame work', summary(result.work), 'of it core', summary(result.core));
  await page.close();
} finally {
  await browser.close();
  await server.close();
  variant.remove();
}
