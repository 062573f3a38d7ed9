// Measures freehand drawing in headless Chromium (not part of the test run):
//   node tools/bench/stroke-bench.mjs
// 1. A 600-point stroke drawn with trusted mouse events paced at 120 Hz over
//    the page's canvas: each frame's work is the input handling of the
//    events it took plus its own drawing; figures are the median, the 95th
//    percentile and the maximum in milliseconds.
// 2. The stroke's outline in the WebAssembly core: a 600-point draw shape's
//    drawing asked for again after each change of its points, per call and
//    per input point (compare with BM_StrokeOf600PointsRedrawn natively).
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { encodePoints } from '../../tests/e2e/lib/draw-points.mjs';
import { buildPageVariant } from '../../tests/e2e/lib/page-build.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const summary = (values) => ({
  n: values.length,
  median: +percentile(values, 50).toFixed(2),
  p95: +percentile(values, 95).toFixed(2),
  max: +Math.max(...values).toFixed(2),
});

const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();
const POINTS = 600;
const INTERVAL_MS = 1000 / 120;

try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.waitForTimeout(500);
  await page.evaluate(() => {
    // Input handling time: a window listener before the canvas's own (capture)
    // and one after it (bubble) bracket its handler.
    window.__input = [];
    let began = 0;
    window.addEventListener('pointermove', () => (began = performance.now()), { capture: true });
    window.addEventListener('pointermove', () => window.__input.push({ at: began, ms: performance.now() - began }));
    window.__markleafFrames.length = 0;
  });
  const box = await page.locator('.penvas-canvas').boundingBox();
  const at = (i) => ({ x: box.x + 60 + (i * (box.width - 120)) / POINTS, y: box.y + box.height / 2 + 150 * Math.sin(i / 40) });
  await page.mouse.move(at(0).x, at(0).y);
  await page.mouse.down();
  let next = performance.now();
  for (let i = 1; i < POINTS; i++) {
    await page.mouse.move(at(i).x, at(i).y);
    next += INTERVAL_MS;
    const wait = next - performance.now();
    if (wait > 0) await new Promise((ok) => setTimeout(ok, wait));
  }
  await page.mouse.up();
  await page.waitForTimeout(300);
  const { perFrame, input, draw, shapes } = await page.evaluate(() => {
    const frames = window.__markleafFrames;
    const input = window.__input;
    const perFrame = [];
    let k = 0;
    for (const frame of frames) {
      let handled = 0;
      while (k < input.length && input[k].at < frame.start) handled += input[input.length > k ? k++ : k].ms;
      perFrame.push(handled + (frame.end - frame.start));
    }
    const editor = window.__markleafTest.editor();
    return {
      perFrame,
      input: input.map((e) => e.ms),
      draw: frames.map((f) => f.end - f.start),
      shapes: editor.call('getCurrentPageShapeIds').length,
    };
  });
  console.log(`stroke of ${POINTS} points at 120 Hz (${shapes} shape(s) made)`);
  console.log('  frame work (input + drawing)', summary(perFrame));
  const worst = perFrame.map((ms, i) => [i, +ms.toFixed(1)]).sort((a, b) => b[1] - a[1]).slice(0, 4);
  console.log('  slowest frames [index, ms]', JSON.stringify(worst));
  console.log('  input handling per event', summary(input));
  console.log('  drawing per frame', summary(draw));

  const path = (phase) =>
    encodePoints(Array.from({ length: POINTS }, (_, i) => ({ x: i * 2, y: Math.sin(i / 20 + phase) * 40, z: 0.5 })));
  const outline = await page.evaluate((encoded) => {
    const editor = window.__markleafTest.editor();
    editor.call('createShapes', {
      shapes: [{ id: 'shape:bench', type: 'draw', x: 0, y: 0, props: { size: 'xl', isComplete: true, segments: [{ type: 'free', path: encoded[0] }] } }],
    });
    const runs = 300;
    let update = 0;
    let drawing = 0;
    for (let r = 0; r < runs; r++) {
      const t0 = performance.now();
      editor.call('updateShapes', { shapes: [{ id: 'shape:bench', type: 'draw', props: { segments: [{ type: 'free', path: encoded[r % 2] }] } }] });
      const t1 = performance.now();
      editor.call('getShapeSvg', { ids: ['shape:bench'], zoom: 1 });
      update += t1 - t0;
      drawing += performance.now() - t1;
    }
    return { total: (update + drawing) / runs, update: update / runs, drawing: drawing / runs };
  }, [path(0), path(1)]);
  console.log(
    `a ${POINTS}-point stroke redrawn in WebAssembly: ${outline.total.toFixed(3)} ms per redraw ` +
      `(${((outline.total * 1000) / POINTS).toFixed(3)} µs per point; update ${outline.update.toFixed(3)} ms, drawing ${outline.drawing.toFixed(3)} ms)`,
  );
  await page.close();
} finally {
  await browser.close();
  await server.close();
  variant.remove();
}
