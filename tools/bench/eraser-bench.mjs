// Measures erasing in headless Chromium (not part of the test run):
//   node tools/bench/eraser-bench.mjs
// An eraser drag across a page of 4000 shapes (strokes and boxes, all in
// view): pointer move → drawn frame, and the frame's own work, while the
// trail crosses hundreds of them and the faded set grows. Figures are the
// median and 95th percentile in milliseconds; a frame is 16.7 ms.
import { encodePoints } from '../../tests/e2e/lib/draw-points.mjs';
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { buildPageVariant } from '../../tests/e2e/lib/page-build.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const summary = (values) => ({ n: values.length, median: +percentile(values, 50).toFixed(2), p95: +percentile(values, 95).toFixed(2) });

const COUNT = 4000;
const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();

try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1600, height: 1000 });
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  const wave = encodePoints(Array.from({ length: 30 }, (_, i) => ({ x: i * 1.5, y: 12 * Math.sin(i / 4) })));
  await page.evaluate(
    ([count, wave]) => {
      const editor = window.__markleafTest.state.editor.value;
      const shapes = [];
      const columns = Math.ceil(Math.sqrt(count));
      for (let i = 0; i < count; i++) {
        const x = (i % columns) * 60;
        const y = Math.floor(i / columns) * 60;
        shapes.push(
          i % 2
            ? { type: 'geo', x, y, props: { w: 40, h: 40 } }
            : { type: 'draw', x, y: y + 20, props: { color: 'orange', size: 'm', isComplete: true, segments: [{ type: 'free', path: wave }] } },
        );
      }
      editor.run({ history: 'ignore' }, [{ method: 'createShapes', args: { shapes } }]);
      editor.call('setCamera', { camera: { x: 40, y: 40, z: 0.25 } });
      editor.call('setCurrentTool', { id: 'eraser' });
    },
    [COUNT, wave],
  );
  await page.waitForTimeout(800);

  await page.evaluate(() => {
    window.__events = [];
    const canvas = document.querySelector('.penvas-canvas');
    canvas.addEventListener('pointermove', () => window.__events.push(performance.now()), { capture: true });
  });
  const box = await page.evaluate(() => document.querySelector('.penvas-canvas').getBoundingClientRect().toJSON());
  await page.mouse.move(box.left + 20, box.top + 20);
  await page.mouse.down();
  await page.evaluate(() => (window.__markleafFrames.length = 0));
  // A zigzag across the grid, one move per frame.
  const moves = 240;
  for (let i = 0; i < moves; i++) {
    const x = box.left + 20 + (i * (box.width - 40)) / moves;
    const y = box.top + 20 + (i % 40 < 20 ? i % 20 : 20 - (i % 20)) * ((box.height - 40) / 20);
    await page.mouse.move(x, y);
  }
  await page.waitForTimeout(200);
  const result = await page.evaluate(() => {
    const frames = window.__markleafFrames;
    const latency = [];
    for (const t of window.__events) {
      const frame = frames.find((f) => f.start >= t);
      if (frame) latency.push(frame.end - t);
    }
    const erasing = window.__markleafTest.state.editor.value.call('getCanvasFrame', {}).erasingIds.length;
    return { latency, work: frames.map((f) => f.end - f.start), core: frames.map((f) => f.coreMs ?? 0), erasing };
  });
  await page.mouse.up();
  await page.waitForTimeout(300);
  const left = await page.evaluate(() => window.__markleafTest.state.editor.value.getCurrentPageShapeIds().length);
  console.log(`erase drag over ${COUNT} shapes: move→frame`, summary(result.latency), 'frame work', summary(result.work), 'of it core', summary(result.core));
  console.log(`  marked during the drag: ${result.erasing}; shapes left after release: ${left}`);
  await page.close();
} finally {
  await browser.close();
  await server.close();
  variant.remove();
}
