// Measures the canvas in headless Chromium (not part of the test run):
//   node tools/bench/canvas-bench.mjs
// 1. pointer move → drawn frame while drawing a stroke over 500 shapes;
// 2. panning with the wheel over 4000 shapes: wheel event → drawn frame and
//    the frame's own work;
// 3. box selection (brushing) across 4000 shapes, all in view: pointer
//    move → drawn frame and the frame's work (the brush query, the selection
//    change and its outlines).
// "Drawn" means the frame's DOM work is done (the browser paints after it);
// figures are the median and 95th percentile in milliseconds.
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { buildPageVariant } from '../../tests/e2e/lib/page-build.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const split = (r) => ({ core: summary(r.core), page: summary(r.page), layout: summary(r.layout) });
const summary = (values) => ({ n: values.length, median: +percentile(values, 50).toFixed(2), p95: +percentile(values, 95).toFixed(2) });

const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();

async function openWith(count) {
  const page = await browser.context.newPage();
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.evaluate((count) => {
    const editor = window.__markleafTest.state.editor.value;
    const shapes = [];
    const columns = Math.ceil(Math.sqrt(count));
    const types = ['frame', 'text', 'frame'];
    for (let i = 0; i < count; i++) {
      const x = (i % columns) * 60;
      const y = Math.floor(i / columns) * 60;
      const type = types[i % types.length];
      if (type === 'frame') shapes.push({ type, x, y, props: { w: 40, h: 40 } });
      else if (type === 'text') shapes.push({ type, x, y, props: { size: 's', richText: { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: `t${i}` }] }] } } });
    }
    editor.run({ history: 'ignore' }, [{ method: 'createShapes', args: { shapes } }]);
    try {
      editor.call('setCamera', { camera: { x: 0, y: 0, z: 1 } });
    } catch {
      // A core without camera methods starts at 0, 0, 100 % anyway.
    }
  }, count);
  await page.waitForTimeout(500);
  return page;
}

const hasInput = (page) =>
  page.evaluate(() => {
    try {
      window.__markleafTest.state.editor.value.call('getCamera');
      return true;
    } catch {
      return false;
    }
  });

// The first frame after the shapes arrive draws every visible one.
async function firstDraw(count) {
  const page = await browser.context.newPage();
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.waitForTimeout(300);
  const frame = await page.evaluate(async (count) => {
    const editor = window.__markleafTest.state.editor.value;
    const shapes = [];
    const columns = Math.ceil(Math.sqrt(count));
    for (let i = 0; i < count; i++) {
      const x = (i % columns) * 60;
      const y = Math.floor(i / columns) * 60;
      shapes.push(i % 2 ? { type: 'frame', x, y, props: { w: 40, h: 40 } } : { type: 'text', x, y, props: { size: 's', richText: { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: `t${i}` }] }] } } });
    }
    window.__markleafFrames.length = 0;
    editor.run({ history: 'ignore' }, [{ method: 'createShapes', args: { shapes } }]);
    await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
    const f = window.__markleafFrames[0];
    return { work: f.end - f.start, core: f.coreMs, layout: f.layoutMs, mounted: window.__markleafFrames.at(-1).mountedShapes };
  }, count);
  await page.close();
  return frame;
}

// Moves, each followed by waiting one frame, recording event timestamps.
async function latencies(page, moves, act) {
  await page.evaluate(() => {
    window.__events = [];
    const canvas = document.querySelector('.penvas-canvas');
    for (const type of ['pointermove', 'wheel']) canvas.addEventListener(type, () => window.__events.push(performance.now()), { capture: true });
    window.__markleafFrames.length = 0;
  });
  for (let i = 0; i < moves; i++) await act(i);
  await page.waitForTimeout(200);
  return page.evaluate(() => {
    const frames = window.__markleafFrames;
    const result = {
      latency: [],
      work: frames.map((f) => f.end - f.start),
      core: frames.map((f) => f.coreMs ?? 0),
      page: frames.map((f) => f.end - f.start - (f.coreMs ?? 0)),
      layout: frames.map((f) => f.layoutMs ?? 0),
      mounted: frames.at(-1)?.mountedShapes ?? 0,
    };
    for (const t of window.__events) {
      const frame = frames.find((f) => f.start >= t);
      if (frame) result.latency.push(frame.end - t);
    }
    return result;
  });
}

try {
  for (const count of [500, 4000]) {
    const runs = [];
    for (let i = 0; i < 3; i++) runs.push(await firstDraw(count));
    console.log(`first draw of ${count} shapes: frame work`, runs.map((r) => +r.work.toFixed(1)), 'of it in core calls (text measuring included)', runs.map((r) => +r.core.toFixed(1)), 'then style and layout', runs.map((r) => +r.layout.toFixed(1)), 'mounted', runs[0].mounted);
  }
  const drawPage = await openWith(500);
  if (!(await hasInput(drawPage))) {
    console.log('the core takes no input yet: no drawing or panning figures');
    await drawPage.close();
  } else {
    await drawPage.mouse.move(200, 300);
    await drawPage.mouse.down();
    const draw = await latencies(drawPage, 200, (i) => drawPage.mouse.move(200 + i * 3, 300 + 80 * Math.sin(i / 10)));
    await drawPage.mouse.up();
    console.log('draw over 500 shapes: move→frame', summary(draw.latency), 'frame work', summary(draw.work), 'mounted', draw.mounted);
    console.log('  of the frame work:', JSON.stringify(split(draw)));
    await drawPage.close();

    const panPage = await openWith(4000);
    await panPage.mouse.move(600, 400);
    const pan = await latencies(panPage, 200, () => panPage.mouse.wheel(12, 9));
    console.log('pan over 4000 shapes: wheel→frame', summary(pan.latency), 'frame work', summary(pan.work), 'mounted', pan.mounted);
    console.log('  of the frame work:', JSON.stringify(split(pan)));
    await panPage.close();

    const brushPage = await openWith(4000);
    await brushPage.evaluate(() => {
      const editor = window.__markleafTest.state.editor.value;
      editor.call('setCurrentTool', { id: 'select' });
      editor.call('setCamera', { camera: { x: 400, y: 400, z: 0.25 } });
    });
    await brushPage.waitForTimeout(500);
    // From empty canvas above and left of the grid, across most of it.
    const box = await brushPage.evaluate(() => document.querySelector('.penvas-canvas').getBoundingClientRect().toJSON());
    await brushPage.mouse.move(box.left + 10, box.top + 10);
    await brushPage.mouse.down();
    const brush = await latencies(brushPage, 200, (i) => brushPage.mouse.move(box.left + 10 + i * 4, box.top + 10 + i * 2.5));
    await brushPage.mouse.up();
    const selected = await brushPage.evaluate(() => window.__markleafTest.state.editor.value.call('getSelectedShapeIds').length);
    console.log('brush over 4000 shapes: move→frame', summary(brush.latency), 'frame work', summary(brush.work), 'selected at the end', selected);
    console.log('  of the frame work:', JSON.stringify(split(brush)));
    await brushPage.close();
  }
} finally {
  await browser.close();
  await server.close();
  variant.remove();
}
