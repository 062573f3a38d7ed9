// Timings of the main job in the real app (run by hand, not a test):
//   xvfb-run -a -s "-screen 0 1920x1080x24" node tests/e2e/desktop/main-job.bench.mjs
// 1. capture tool exit → high-res prompt, and "Keep original" → framed, for a
//    3840 × 2160 PNG;  2. Save JPEG with 50 strokes, button press → file written.
import { chmodSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { makeHome, startApp, until } from '../lib/desktop.mjs';
import { benchStrokes } from '../lib/draw-points.mjs';
import { makePng } from '../lib/png-make.mjs';

const variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
const home = makeHome();
mkdirSync(join(home, 'tmp'));
const tool = join(home, 'capture-tool');
writeFileSync(
  tool,
  `#!/bin/sh
if [ "$(cat "$HOME/capture-mode")" = png ]; then cp "$HOME/shot.png" "$1"; fi
date +%s%N >"$HOME/capture-exit"
`,
);
chmodSync(tool, 0o755);
writeFileSync(join(home, 'capture-mode'), 'cancel');
// A screenshot-like picture: flat panels with rows of small "text" marks.
const shot = makePng(3840, 2160, (x, y) => {
  const panel = ((x >> 9) + (y >> 8)) % 3;
  const glyph = y % 24 < 14 && x % 9 < 6 && ((x * 31 + y * 17) >> 4) % 5 !== 0 && (y >> 5) % 3 !== 0;
  if (glyph) return [30, 30, 30];
  // One panel in three holds a picture: fine noise that compresses poorly,
  // which puts the file at a few megabytes like a real 4K screenshot.
  if (panel === 1) {
    const n = ((x * 73856093) ^ (y * 19349663)) >>> 0;
    return [120 + (n & 63), 140 + ((n >> 6) & 63), 160 + ((n >> 12) & 63)];
  }
  return [[245, 246, 248], [225, 235, 250], [255, 255, 255]][panel];
});
writeFileSync(join(home, 'shot.png'), shot);
console.log(`test screenshot: ${(shot.length / 1e6).toFixed(2)} MB`);
const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool, TMPDIR: join(home, 'tmp') }, { binary: variant.binary });
try {
  await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
  await until('the start capture to end', () => existsSync(join(home, 'capture-exit')));
  writeFileSync(join(home, 'capture-mode'), 'png');

  for (let run = 0; run < 3; run += 1) {
    const times = await app.execAsync(`(done) => {
      const marks = {};
      const frame = () => window.__markleafTest.editor().getShape('shape:screenshot-frame');
      const before = frame();
      if (before) window.__markleafTest.editor().deleteShapes([before.id]);
      const poll = () => {
        const keep = [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === 'Keep original');
        if (keep && marks.prompt === undefined) {
          marks.prompt = Date.now();
          keep.click();
        }
        if (frame()?.props.w === 3840) {
          requestAnimationFrame(() => { marks.framed = Date.now(); done(marks); });
          return;
        }
        requestAnimationFrame(poll);
      };
      [...document.querySelectorAll('button')].find((b) => b.textContent === 'Capture screenshot').click();
      poll();
    }`);
    const exit = Number(BigInt(readFileSync(join(home, 'capture-exit'), 'utf8').trim()) / 1000000n);
    console.log(
      `3840×2160 import ${run + 1}: tool exit → prompt ${(times.prompt - exit).toFixed(0)} ms, Keep → framed ${(times.framed - times.prompt).toFixed(0)} ms`,
    );
  }

  const strokes = benchStrokes();
  await app.exec('window.__markleafTest.editor().createShapes(arguments[0])', strokes);
  await app.exec("localStorage.setItem('sa.outputFolder', '~/bench'); window.__markleafTest.state.outputFolder.value = '~/bench'");
  for (let run = 0; run < 3; run += 1) {
    const ms = await app.execAsync(`(done) => {
      const start = Date.now();
      const toast = () => document.querySelector('.sa-toast')?.textContent ?? '';
      const old = toast();
      document.querySelector('.sa-button--primary').click();
      const poll = () => (toast().startsWith('Saved to') && toast() !== old ? done({ start, toast: Date.now() - start, path: toast().slice(9) }) : setTimeout(poll, 2));
      poll();
    }`);
    // The file's own modification time marks the end of the write.
    const written = Number(statSync(ms.path, { bigint: true }).mtimeNs / 1000000n) - ms.start;
    console.log(
      `Save JPEG with 50 strokes ${run + 1}: press → file written ${written} ms, → toast ${ms.toast} ms (${(statSync(ms.path).size / 1e6).toFixed(2)} MB)`,
    );
    await new Promise((ok) => setTimeout(ok, 1100)); // a new file name each time
  }
} finally {
  await app.close();
  variant.remove();
}
