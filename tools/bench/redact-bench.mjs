// Redactions in headless Chromium (not part of the test run):
//   node tools/bench/redact-bench.mjs
// A 3840 × 2160 screenshot kept at full size. Prints (1) the canvas's frame
// intervals while a 1920 × 1080 redaction (pixelated, then blurred) is
// dragged one step per frame, and (2) the time from "Download PNG" pressed to
// the download, without redactions and with five.
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { buildPageVariant } from '../../tests/e2e/lib/page-build.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const RUNS = Number(process.env.RUNS ?? 5);
const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const p95 = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.95)];
try {
  const page = await browser.context.newPage();
  page.on('console', (m) => m.type() === 'error' && console.log('page:', m.text()));
  await page.addInitScript(() => {
    localStorage.clear();
    localStorage.setItem('sa.format', 'png');
  });
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.evaluate(async () => {
    const canvas = Object.assign(document.createElement('canvas'), { width: 3840, height: 2160 });
    const context = canvas.getContext('2d');
    const pixels = context.createImageData(3840, 2160);
    for (let y = 0; y < 2160; y += 1) {
      for (let x = 0; x < 3840; x += 1) {
        const n = ((x * 73856093) ^ (y * 19349663)) >>> 0;
        const text = y % 24 < 14 && x % 9 < 6 && (y >> 5) % 3 !== 0;
        pixels.data.set(text ? [30, 30, 30, 255] : [200 + (n & 31), 210 + ((n >> 5) & 31), 220 + ((n >> 10) & 31), 255], (y * 3840 + x) * 4);
      }
    }
    context.putImageData(pixels, 0, 0);
    const blob = await new Promise((ok) => canvas.toBlob(ok, 'image/png'));
    const data = new DataTransfer();
    data.items.add(new File([blob], 'shot.png', { type: 'image/png' }));
    document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await page.getByRole('button', { name: 'Keep original' }).click();
  await page.waitForFunction(() => window.__markleafTest.editor().getShape('shape:screenshot-frame')?.props.w === 3840);
  await page.waitForTimeout(1500);

  const save = async () => {
    const start = Date.now();
    await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download PNG' }).click()]);
    return Date.now() - start;
  };
  const plain = [];
  for (let run = 0; run < RUNS; run += 1) plain.push(await save());

  const frame = await page.evaluate(() => window.__markleafTest.editor().getShapePageBounds('shape:screenshot-frame'));
  for (const mode of ['pixelate', 'blur']) {
    await page.evaluate(
      ([frame, mode]) =>
        window.__markleafTest.editor().createShapes([
          { id: 'shape:bench-drag', type: 'redact', x: frame.x + 200, y: frame.y + 200, props: { w: 1920, h: 1080, redact: mode } },
        ]),
      [frame, mode],
    );
    await page.evaluate(() => window.__markleafTest.editor().call('zoomToFit', {}));
    await page.waitForTimeout(800);
    const intervals = await page.evaluate(
      ([frame]) =>
        new Promise((done) => {
          const editor = window.__markleafTest.editor();
          const times = [];
          let step = 0;
          const tick = (now) => {
            times.push(now);
            if (step === 120) {
              done(times.slice(1).map((t, i) => t - times[i]));
              return;
            }
            step += 1;
            editor.updateShapes([{ id: 'shape:bench-drag', type: 'redact', x: frame.x + 200 + step * 4 }]);
            requestAnimationFrame(tick);
          };
          requestAnimationFrame(tick);
        }),
      [frame],
    );
    console.log(`dragging a 1920 × 1080 ${mode} redaction: frame interval median ${median(intervals).toFixed(1)} ms, p95 ${p95(intervals).toFixed(1)} ms`);
    await page.evaluate(() => window.__markleafTest.editor().deleteShapes(['shape:bench-drag']));
  }

  await page.evaluate((frame) => {
    const shapes = [0, 1, 2, 3, 4].map((i) => ({
      id: `shape:bench-${i}`,
      type: 'redact',
      x: frame.x + 300 + i * 700,
      y: frame.y + 300 + i * 300,
      props: { w: 500, h: 200, redact: i % 2 === 0 ? 'pixelate' : 'blur' },
    }));
    window.__markleafTest.editor().createShapes(shapes);
  }, frame);
  await page.waitForTimeout(800);
  const redacted = [];
  for (let run = 0; run < RUNS; run += 1) redacted.push(await save());
  console.log(`Download PNG of the 4K screenshot: ${median(plain)} ms without redactions, ${median(redacted)} ms with five (${(median(redacted) / median(plain)).toFixed(2)}×)`);
} finally {
  await browser.close();
  await server.close();
}
