// The web process's peak memory for one import in the real app (run by
// hand, not a test):
//   xvfb-run -a -s "-screen 0 1920x1080x24" node tests/e2e/desktop/import-memory.bench.mjs
// SIZE=WxH (default 8000x8000, the import's pixel budget) and PICTURE=screen
// (flat panels, text-like marks and a band of noise, as a capture looks),
// noise or solid. The peak is read from /proc (VmHWM), reset just before the
// capture button is pressed, and counted from the resident set at that
// moment; the figure is that growth per pixel of the image.
import { chmodSync, existsSync, mkdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { makeHome, startApp, until } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';
import { memoryOf, mib, resetPeak, webProcessOf } from '../lib/web-process.mjs';

const [w, h] = (process.env.SIZE ?? '8000x8000').split('x').map(Number);
const picture = process.env.PICTURE ?? 'screen';

const colours = {
  screen: (x, y) => {
    if (y % 24 < 14 && x % 9 < 6 && ((x * 31 + y * 17) >> 4) % 5 !== 0 && (y >> 5) % 3 !== 0) return [30, 30, 30];
    const panel = ((x >> 9) + (y >> 8)) % 3;
    if (panel === 1) {
      const n = ((x * 73856093) ^ (y * 19349663)) >>> 0;
      return [120 + (n & 63), 140 + ((n >> 6) & 63), 160 + ((n >> 12) & 63)];
    }
    return [[245, 246, 248], [225, 235, 250], [255, 255, 255]][panel];
  },
  noise: (x, y) => {
    const n = ((x * 73856093) ^ (y * 19349663)) >>> 0;
    return [n & 255, (n >> 8) & 255, (n >> 16) & 255];
  },
  solid: () => [40, 120, 200],
};

const home = makeHome();
mkdirSync(join(home, 'tmp'));
const shot = join(home, 'shot.png');
const runs = join(home, 'captures');
// Cancels the start-up capture (no file yet), then hands over the shot.
const tool = join(home, 'capture-tool');
writeFileSync(tool, `#!/bin/sh\necho ran >>"${runs}"\n[ -f "${shot}" ] && cp "${shot}" "$1"\nexit 0\n`);
chmodSync(tool, 0o755);

const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool, TMPDIR: join(home, 'tmp') });
try {
  await until('the start-up capture', () => existsSync(runs));
  process.stdout.write(`writing a ${w} × ${h} ${picture} PNG… `);
  writeFileSync(shot, makePng(w, h, colours[picture]));
  console.log(`${mib(statSync(shot).size)} MiB`);
  const web = await until('the web process', () => webProcessOf(app.pid));
  await sleep(2000);
  const before = memoryOf(web);
  resetPeak(web);
  await app.exec("[...document.querySelectorAll('button')].find((b) => b.textContent === 'Capture screenshot').click()");
  const dims = `${w.toLocaleString('en-US')} × ${h.toLocaleString('en-US')} px`;
  const outcome = await until(
    'the import',
    () =>
      app.exec(`
        const keep = [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === 'Keep original');
        keep?.click();
        const status = document.querySelector('.sa-status')?.textContent;
        if (status) return 'refused: ' + status;
        return document.querySelector('.sa-dims')?.textContent === arguments[0] ? 'framed' : null;`, dims),
    300000,
  );
  // The canvas paints the picture after the import has placed it.
  await sleep(4000);
  const after = memoryOf(web);
  const growth = after.peak - before.rss;
  console.log(outcome);
  console.log(`web process: ${mib(before.rss)} MiB before, peak ${mib(after.peak)} MiB (+${mib(growth)}), ${mib(after.rss)} MiB after`);
  console.log(`peak growth per pixel: ${(growth / (w * h)).toFixed(2)} bytes`);
} finally {
  await app.close();
}
