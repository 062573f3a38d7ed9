// Preview mode in headless Chromium (not part of the test run):
//   node tools/bench/preview-bench.mjs
// A 3840 × 2160 screenshot kept at full size with 50 strokes over it:
// "Preview" pressed → still image shown, and "Edit drawing" pressed → the
// editor drawn again. The real app's figures: tests/e2e/desktop/preview.bench.mjs.
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs';
import { benchStrokes } from '../../tests/e2e/lib/draw-points.mjs';
import { buildPageVariant } from '../../tests/e2e/lib/page-build.mjs';
import { startPageServer } from '../../tests/e2e/lib/server.mjs';

const RUNS = Number(process.env.RUNS ?? 5);
const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
  const page = await browser.context.newPage();
  page.on('console', (m) => m.type() === 'error' && console.log('page:', m.text()));
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  // A screenshot-like picture: flat panels, rows of "text" marks, and one
  // panel in three of noise that compresses poorly, like a real 4K capture.
  await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = 3840;
    canvas.height = 2160;
    const context = canvas.getContext('2d');
    const pixels = context.createImageData(3840, 2160);
    for (let y = 0; y < 2160; y += 1) {
      for (let x = 0; x < 3840; x += 1) {
        const panel = ((x >> 9) + (y >> 8)) % 3;
        let rgb = [[245, 246, 248], [225, 235, 250], [255, 255, 255]][panel];
        if (y % 24 < 14 && x % 9 < 6 && ((x * 31 + y * 17) >> 4) % 5 !== 0 && (y >> 5) % 3 !== 0) rgb = [30, 30, 30];
        else if (panel === 1) {
          const n = ((x * 73856093) ^ (y * 19349663)) >>> 0;
          rgb = [120 + (n & 63), 140 + ((n >> 6) & 63), 160 + ((n >> 12) & 63)];
        }
        pixels.data.set([...rgb, 255], (y * 3840 + x) * 4);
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
  const strokes = benchStrokes();
  await page.evaluate((shapes) => window.__markleafTest.editor().createShapes(shapes), strokes);
  await page.waitForTimeout(1500);

  const preview = [];
  const back = [];
  for (let run = 0; run < RUNS; run += 1) {
    // Pressed → the image decoded and the frame after it painted.
    preview.push(
      await page.evaluate(
        () =>
          new Promise((done) => {
            const start = performance.now();
            document.querySelector('.sa-group--export .sa-button:nth-child(3)').click();
            const poll = () =>
              document.querySelector('.sa-preview-area[data-phase="shown"]')
                ? requestAnimationFrame(() => done(performance.now() - start))
                : requestAnimationFrame(poll);
            poll();
          }),
      ),
    );
    await page.waitForTimeout(500);
    // Pressed → the new editor drew the screenshot and the strokes in view.
    back.push(
      await page.evaluate(
        () =>
          new Promise((done) => {
            const start = performance.now();
            const standIn = window.__markleafTest.state.editor.value;
            document.querySelector('.sa-group--export .sa-button:nth-child(3)').click();
            const poll = () => {
              const editor = window.__markleafTest.state.editor.value;
              if (editor !== standIn && document.querySelector('.penvas-canvas [data-shape-id="shape:bench-0"]')) {
                requestAnimationFrame(() => done(performance.now() - start));
              } else requestAnimationFrame(poll);
            };
            poll();
          }),
      ),
    );
    await page.waitForTimeout(500);
  }
  const show = (values) => `${values.map((v) => v.toFixed(0)).join(', ')} ms (median ${median(values).toFixed(0)})`;
  console.log(`3840×2160 with 50 strokes, Preview → image shown: ${show(preview)}`);
  console.log(`3840×2160 with 50 strokes, Edit drawing → editor drawn: ${show(back)}`);
} finally {
  await browser.close();
  await server.close();
  variant.remove();
}
