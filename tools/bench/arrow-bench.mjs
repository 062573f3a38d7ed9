// Measures moving a shape that arrows are bound to, in headless Chromium
// (not part of the test run):
//   node tools/bench/arrow-bench.mjs
// 50 boxes in a ring, each with an arrow drawn (with the mouse, so the ends
// bind as a user's do) to one box in the middle; then that box is dragged
// around with the select tool and every arrow's end follows it. Figures:
// pointer move → drawn frame, the frame's own work and the core's part of
// it, median and 95th percentile in milliseconds; a frame is 16.7 ms.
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
const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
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
  const moves = 200;
  for (let i = 0; i < moves; i++) {
    const a = (2 * Math.PI * i) / 100;
    await page.mouse.move(grab.x + 120 * Math.sin(a), grab.y + 80 * (1 - Math.cos(a)));
  }
  await page.waitForTimeout(200);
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
