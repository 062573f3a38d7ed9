// Timings of large byte payloads through the real bridge (run by hand, not a
// test):  xvfb-run -a -s "-screen 0 1920x1080x24" node tests/e2e/desktop/byte-transport.bench.mjs
// 1. capture_screenshot answering 6.25 MB: capture tool exit → promise
//    resolved in the page;  2. save_image_to_folder with 3.6 MB: the whole
//    invoke, as the page sees it.
import { chmodSync, readFileSync, writeFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { join } from 'node:path';

import { makeHome, startApp, until } from '../lib/desktop.mjs';

const home = makeHome();
const tool = join(home, 'capture-tool');
writeFileSync(
  tool,
  `#!/bin/sh
if [ "$(cat "$HOME/capture-mode" 2>/dev/null)" = png ]; then cp "$HOME/shot.png" "$1"; fi
date +%s%N >"$HOME/capture-exit"
`,
);
chmodSync(tool, 0o755);
writeFileSync(join(home, 'shot.png'), randomBytes(6_250_000));
const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool });
try {
  await until('the start-up capture', () => readFileSync(join(home, 'capture-exit'), { encoding: 'utf8', flag: 'a+' }).length > 0);
  await app.windowId();
  writeFileSync(join(home, 'capture-mode'), 'png');
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const answers = [];
  for (let run = 0; run < 7; run += 1) {
    const resolved = await app.execAsync(`(done) => window.__SHELL_INTERNALS__.invoke('capture_screenshot')
      .then((bytes) => done({ at: Date.now(), length: bytes.length }), (err) => done({ err }))`);
    if (resolved.err) throw new Error(resolved.err);
    const exit = Number(BigInt(readFileSync(join(home, 'capture-exit'), 'utf8').trim()) / 1000000n);
    answers.push(resolved.at - exit);
  }
  console.log(`capture 6.25 MB: tool exit → resolved ${answers.join(', ')} ms (median ${median(answers)})`);
  const saves = [];
  for (let run = 0; run < 7; run += 1) {
    const ms = await app.execAsync(`(done) => {
      const bytes = new Uint8Array(3_600_000);
      for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 131 + (i >> 11)) & 255;
      const start = performance.now();
      window.__SHELL_INTERNALS__.invoke('save_image_to_folder', { folder: '~/bench', filename: 'b${run}.jpg', bytes })
        .then(() => done(performance.now() - start), (err) => done({ err }));
    }`);
    if (ms.err) throw new Error(ms.err);
    saves.push(Math.round(ms));
  }
  console.log(`save 3.6 MB: invoke → resolved ${saves.join(', ')} ms (median ${median(saves)})`);
} finally {
  await app.close();
}
