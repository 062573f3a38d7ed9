// Timings of preview mode in the real app (run by hand, not a test):
//   xvfb-run -a -s "-screen 0 1920x1080x24" node tests/e2e/desktop/preview.bench.mjs
// A 3840 × 2160 screenshot kept at full size with 50 strokes over it:
// "Preview" pressed → still image shown, and "Edit drawing" pressed → the
// editor drawn again.
import { chmodSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { makeHome, startApp, until } from '../lib/desktop.mjs';
import { benchStrokes } from '../lib/draw-points.mjs';
import { makePng } from '../lib/png-make.mjs';

const RUNS = Number(process.env.RUNS ?? 5);
const variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
const home = makeHome();
mkdirSync(join(home, 'tmp'));
const tool = join(home, 'capture-tool');
writeFileSync(tool, '#!/bin/sh\ncp "$HOME/shot.png" "$1"\n');
chmodSync(tool, 0o755);
// A screenshot-like picture: flat panels with rows of small "text" marks and
// one panel in three of noise, a few megabytes like a real 4K capture.
writeFileSync(
  join(home, 'shot.png'),
  makePng(3840, 2160, (x, y) => {
    const panel = ((x >> 9) + (y >> 8)) % 3;
    if (y % 24 < 14 && x % 9 < 6 && ((x * 31 + y * 17) >> 4) % 5 !== 0 && (y >> 5) % 3 !== 0) return [30, 30, 30];
    if (panel === 1) {
      const n = ((x * 73856093) ^ (y * 19349663)) >>> 0;
      return [120 + (n & 63), 140 + ((n >> 6) & 63), 160 + ((n >> 12) & 63)];
    }
    return [[245, 246, 248], [225, 235, 250], [255, 255, 255]][panel];
  }),
);
const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool, TMPDIR: join(home, 'tmp') }, { binary: variant.binary });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
  await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
  // The start-up capture asks whether to halve the 2160 px tall shot.
  await until('the high-res prompt', () =>
    app.exec(`const keep = [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === 'Keep original');
      keep?.click(); return Boolean(keep);`),
  );
  await until('the framed screenshot', () => app.exec("return window.__markleafTest.editor()?.getShape('shape:screenshot-frame')?.props.w === 3840"));
  const strokes = benchStrokes();
  await app.exec('window.__markleafTest.editor().createShapes(arguments[0])', strokes);
  // The whole screenshot in view, as the import leaves it, so the editor
  // that comes back draws all 50 strokes.
  await app.exec("window.__markleafTest.editor().call('zoomToFit', {})");
  // Let the zoom settle and the canvas draw its markup for it first.
  await new Promise((ok) => setTimeout(ok, 3000));

  const preview = [];
  const back = [];
  for (let run = 0; run < RUNS; run += 1) {
    // Pressed → the image decoded and the frame after it painted.
    preview.push(
      await app.execAsync(`(done) => {
        const start = performance.now();
        document.querySelector('.sa-group--export .sa-button:nth-child(3)').click();
        const poll = () => document.querySelector('.sa-preview-area[data-phase="shown"]')
          ? requestAnimationFrame(() => done(performance.now() - start))
          : requestAnimationFrame(poll);
        poll();
      }`),
    );
    await new Promise((ok) => setTimeout(ok, 500));
    // Pressed → the new editor drew the screenshot and the 50 strokes.
    back.push(
      await app.execAsync(`(done) => {
        const start = performance.now();
        const standIn = window.__markleafTest.state.editor.value;
        document.querySelector('.sa-group--export .sa-button:nth-child(3)').click();
        const poll = () => {
          const editor = window.__markleafTest.state.editor.value;
          const strokes = document.querySelectorAll('.penvas-canvas [data-shape-id^="shape:bench-"]').length;
          if (editor !== standIn && strokes === 50 && document.querySelector('.penvas-canvas [data-shape-id="shape:screenshot-image"]')) {
            requestAnimationFrame(() => done(performance.now() - start));
          } else requestAnimationFrame(poll);
        };
        poll();
      }`),
    );
    await new Promise((ok) => setTimeout(ok, 500));
  }
  const show = (values) => `${values.map((v) => v.toFixed(0)).join(', ')} ms (median ${median(values).toFixed(0)})`;
  console.log(`3840×2160 with 50 strokes, Preview → image shown: ${show(preview)}`);
  console.log(`3840×2160 with 50 strokes, Edit drawing → editor drawn: ${show(back)}`);
} finally {
  await app.close();
  variant.remove();
}
