// Images the real app must not frame as they are: a PNG cut short gives one
// reason by every way in, a picture declaring 16000 × 16000 is refused from
// its header while the web process stays small, and an image another
// program put on the clipboard comes in with Ctrl+V.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { crc32, createDeflate } from 'node:zlib';

import { buildAppVariant } from '../lib/app-build.mjs';
import { makeHome, startApp, until } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';
import { memoryOf, mib, webProcessOf } from '../lib/web-process.mjs';

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

// A start-up capture that is cancelled at once, leaving a mark that it ran.
function cancellingTool(home) {
  const tool = join(home, 'cancel');
  writeFileSync(tool, `#!/bin/sh\necho ran >"${home}/captured"\nexit 0\n`);
  chmodSync(tool, 0o755);
  return tool;
}

// Another program holding `file` on the clipboard as image/png, in the
// foreground so that it can be ended.
async function offerOnClipboard(file) {
  const holder = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', 'image/png', '-i', file], { stdio: 'ignore' });
  await until('the clipboard to hold the image', () => {
    try {
      return execFileSync('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], { encoding: 'utf8' }).includes('image/png');
    } catch {
      return false;
    }
  });
  return holder;
}

// A key pressed in the app's window, with the canvas holding the focus.
const key = async (app, combo) => {
  await app.exec('document.querySelector(".penvas-canvas")?.focus()');
  execFileSync('xdotool', ['windowfocus', '--sync', await app.windowId()]);
  execFileSync('xdotool', ['key', '--clearmodifiers', combo]);
};
const statusOf = (app) => app.exec('return document.querySelector(".sa-status")?.textContent ?? null');
const dimsOf = (app) => app.exec('return document.querySelector(".sa-dims")?.textContent ?? null');
const clearStatus = (app) => app.exec('window.__markleafTest.state.status.value = null');

test('Ctrl+V takes an image another program put on the clipboard', async () => {
  const home = makeHome();
  const file = join(home, 'green.png');
  writeFileSync(file, makePng(640, 400, () => [0, 200, 0]));
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: cancellingTool(home) }, { binary: variant.binary });
  const holder = await offerOnClipboard(file);
  try {
    // The start-up capture has come and gone, and the window is back.
    await until('the start-up capture', () => existsSync(join(home, 'captured')));
    await app.whenPainted();
    await key(app, 'ctrl+v');
    await until('the pasted image framed', async () => (await dimsOf(app)) === '640 × 400 px');
    assert.equal(await statusOf(app), null);
  } finally {
    holder.kill();
    await app.close();
  }
});

test('a PNG cut in half gives the same reason by markleaf FILE, Ctrl+V and the Paste button, and is never framed', async () => {
  const home = makeHome();
  const whole = makePng(1000, 600, (x, y) => [x & 255, y & 255, 90]);
  const file = join(home, 'half.png');
  writeFileSync(file, whole.subarray(0, whole.length >> 1));
  const reason = 'the PNG file is incomplete (its data is cut short)';
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: cancellingTool(home) }, { binary: variant.binary, args: [file] });
  const holder = await offerOnClipboard(file);
  try {
    await until('the open refused', async () => (await statusOf(app)) === `Could not open half.png: ${reason}`);

    await clearStatus(app);
    await key(app, 'ctrl+v');
    await until('Ctrl+V refused', async () => (await statusOf(app)) === `Could not paste the image: ${reason}`);

    await clearStatus(app);
    await app.exec("[...document.querySelectorAll('button')].find((b) => b.textContent === 'Paste screenshot').click()");
    await until('the button refused', async () => (await statusOf(app)) === `Could not paste the image: ${reason}`);

    assert.equal(await dimsOf(app), null, 'nothing framed');
    assert.equal(await app.exec("return window.__markleafTest.editor().getShape('shape:screenshot-frame') ?? null"), null);
  } finally {
    holder.kill();
    await app.close();
  }
});

// A whole, valid PNG of one colour: its rows deflate to well under a
// megabyte, and are made row by row so the test never holds them all.
async function bigSolidPng(w, h) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const head = Buffer.alloc(4);
    head.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body) >>> 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const deflate = createDeflate({ level: 9 });
  const parts = [];
  deflate.on('data', (part) => parts.push(part));
  const done = new Promise((ok) => deflate.on('end', ok));
  const row = Buffer.alloc(1 + w * 3, 200);
  row[0] = 0;
  for (let y = 0; y < h; y += 1) {
    if (!deflate.write(row)) await new Promise((ok) => deflate.once('drain', ok));
  }
  deflate.end();
  await done;
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', Buffer.concat(parts)), chunk('IEND', Buffer.alloc(0))]);
}

test('a 16000 × 16000 PNG opened by name is refused from its header, the web process staying small', async () => {
  const home = makeHome();
  const file = join(home, 'huge.png');
  writeFileSync(file, await bigSolidPng(16000, 16000));
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: cancellingTool(home) }, { binary: variant.binary, args: [file] });
  try {
    await until('the refusal', async () =>
      (await statusOf(app)) === 'Could not open huge.png: 16000 × 16000 px is 256 megapixels, more than the 64 an image may have here',
    );
    const web = webProcessOf(app.pid);
    assert.ok(web, 'the web process');
    // Decoding it alone would take a gigabyte; the whole page stays well below.
    const { peak } = memoryOf(web);
    assert.ok(peak < 1024 * 1024 * 1024, `web process peak ${mib(peak)} MiB`);
    assert.equal(await dimsOf(app), null);
  } finally {
    await app.close();
  }
});
