// Save, download and copy: the file name, where the bytes go, what the user
// is told, and what is in the encoded image.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';

import { encodePoints } from '../lib/draw-points.mjs';
import { pastePng, readyEditor, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { jpegSize, pngChunks, pngSize } from '../lib/png-info.mjs';
import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

function pixel(file, x, y) {
  const out = execFileSync('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], { encoding: 'utf8' });
  return /\((\d+),(\d+),(\d+)/.exec(out.split('\n')[1]).slice(1, 4).map(Number);
}

const FILE_NAME = /^annotated-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\.jpg$/;

// `shell`: {fail: {command: error}} makes the page run in desktop mode
// against a fake bridge that records every call in window.__shellCalls.
async function openPage({ storage = {}, shell = null } = {}) {
  const page = await session.browser.context.newPage();
  await page.addInitScript(
    ({ storage, shell }) => {
      localStorage.clear();
      for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
      if (!shell) return;
      window.__shellCalls = [];
      window.__SHELL_INTERNALS__ = {
        invoke: async (cmd, args) => {
          window.__shellCalls.push({ cmd, args });
          if (shell.fail?.[cmd]) throw shell.fail[cmd];
          if (cmd === 'capture_screenshot') throw 'cancelled';
          if (cmd === 'save_image_to_folder') return `/home/user/shots/${args.filename}`;
          return null;
        },
      };
    },
    { storage, shell },
  );
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  return page;
}

const shellCall = (page, cmd) =>
  page.evaluate((cmd) => {
    const call = window.__shellCalls.find((c) => c.cmd === cmd);
    return call ? { ...call.args, bytes: call.args.bytes ? Array.from(call.args.bytes) : undefined } : null;
  }, cmd);

test('Download JPEG offers annotated-<local time>.jpg at the frame size and opens Image saved', async () => {
  const page = await openPage({ storage: { 'sa.imgSrcPrefix': '/img/posts/' } });
  try {
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download JPEG' }).click(),
    ]);
    const name = download.suggestedFilename();
    assert.match(name, FILE_NAME);
    const file = await download.path();
    assert.deepEqual(jpegSize(await readFile(file)), { width: 400, height: 300 });
    // The screenshot's own pixels, edge to edge: no frame border, no padding.
    for (const [x, y] of [[200, 150], [1, 1], [398, 298]]) {
      const [r, g, b] = pixel(file, x, y);
      assert.ok(r > 220 && g < 40 && b < 40, `red at ${x},${y}: ${[r, g, b]}`);
    }
    await page.locator('.sa-toast', { hasText: `Saved ${name}` }).waitFor();
    const dialog = page.getByRole('dialog', { name: 'Image saved' });
    await dialog.waitFor();
    assert.ok((await dialog.textContent()).includes(`<img src="/img/posts/${name}" />`));
  } finally {
    await page.close();
  }
});

test('a failed folder save reports the error and neither downloads nor opens the dialog', async () => {
  const page = await openPage({
    storage: { 'sa.outputFolder': '  /root/locked  ' },
    shell: { fail: { save_image_to_folder: 'Could not save file: Permission denied (os error 13)' } },
  });
  let downloads = 0;
  page.on('download', () => (downloads += 1));
  try {
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await page.getByRole('button', { name: 'Save JPEG' }).click();
    await page
      .locator('.sa-status', { hasText: 'Could not save to folder: Could not save file: Permission denied (os error 13)' })
      .waitFor();
    const call = await shellCall(page, 'save_image_to_folder');
    assert.equal(call.folder, '/root/locked', 'the folder is trimmed');
    assert.match(call.filename, FILE_NAME);
    assert.deepEqual(jpegSize(call.bytes), { width: 400, height: 300 });
    await page.waitForTimeout(300);
    assert.equal(downloads, 0);
    assert.equal(await page.getByRole('dialog', { name: 'Image saved' }).count(), 0);
    assert.equal(await page.locator('.sa-toast').count(), 0);
  } finally {
    await page.close();
  }
});

test('a folder save writes through the shell and confirms with the returned path', async () => {
  const page = await openPage({ storage: { 'sa.outputFolder': '~/shots', 'sa.format': 'png' }, shell: {} });
  try {
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await page.evaluate(() => (window.__markleafTest.state.status.value = 'Earlier message'));
    await page.getByRole('button', { name: 'Save PNG' }).click();
    const call = await (async () => {
      await page.getByRole('dialog', { name: 'Image saved' }).waitFor();
      return shellCall(page, 'save_image_to_folder');
    })();
    assert.match(call.filename, /^annotated-[-\d]+\.png$/);
    await page.locator('.sa-toast', { hasText: `Saved to /home/user/shots/${call.filename}` }).waitFor();
    assert.equal(await page.locator('.sa-status').count(), 0, 'a folder save clears the status');
    // One page unit is one pixel, and the PNG says so: 2835 pixels per metre.
    assert.deepEqual(pngSize(call.bytes), { width: 400, height: 300 });
    const chunks = pngChunks(call.bytes);
    const phys = chunks.filter((c) => c.type === 'pHYs');
    assert.equal(phys.length, 1);
    assert.deepEqual([phys[0].data.readUInt32BE(0), phys[0].data.readUInt32BE(4), phys[0].data[8]], [2835, 2835, 1]);
    assert.ok(phys[0].crcOk);
    assert.equal(chunks[chunks.indexOf(phys[0]) + 1].type, 'IDAT');
  } finally {
    await page.close();
  }
});

test('copy always sends a PNG, and an empty canvas has nothing to export or copy', async () => {
  const page = await openPage({ storage: { 'sa.format': 'webp' }, shell: {} });
  try {
    await page.getByRole('button', { name: 'Copy to Clipboard' }).click();
    await page.locator('.sa-status', { hasText: 'Nothing to copy yet.' }).waitFor();
    await page.getByRole('button', { name: 'Download WEBP' }).click();
    await page.locator('.sa-status', { hasText: 'Nothing to export yet.' }).waitFor();

    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await page.getByRole('button', { name: 'Copy to Clipboard' }).click();
    await page.locator('.sa-toast', { hasText: 'Copied to clipboard' }).waitFor();
    const call = await shellCall(page, 'write_clipboard_png');
    assert.deepEqual(pngSize(call.bytes), { width: 400, height: 300 });
    assert.equal(await page.getByRole('dialog', { name: 'Image saved' }).count(), 0);
    assert.equal(await page.locator('.sa-status').count(), 0);
  } finally {
    await page.close();
  }
});

// A screenshot-sized source stays out of the core, and the export draws the
// screenshot from its decoded pixels beneath the annotations: the file must
// hold every pixel of the screenshot as it came, with the stroke on top.
test('a large screenshot saves pixel for pixel with the stroke drawn over it', async () => {
  const page = await openPage({ storage: { 'sa.format': 'png' } });
  try {
    const [w, h] = [640, 400];
    const pngBytes = await page.evaluate(
      async ([w, h]) => {
        const canvas = Object.assign(document.createElement('canvas'), { width: w, height: h });
        const context = canvas.getContext('2d');
        const image = context.createImageData(w, h);
        let seed = 7;
        for (let i = 0; i < image.data.length; i++) {
          seed ^= seed << 13;
          seed ^= seed >>> 17;
          seed ^= seed << 5;
          image.data[i] = i % 4 === 3 ? 255 : seed & 255;
        }
        context.putImageData(image, 0, 0);
        window.__noise = image.data;
        const blob = await new Promise((ok) => canvas.toBlob(ok, 'image/png'));
        const data = new DataTransfer();
        data.items.add(new File([blob], 'shot.png', { type: 'image/png' }));
        document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
        return blob.size;
      },
      [w, h],
    );
    assert.ok(pngBytes > 256 * 1024, `a large screenshot: ${pngBytes} bytes`);
    await waitForFrameWidth(page, w);
    const held = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      const asset = editor.getAssets()[0];
      return { sources: editor.owner.sources.size, src: asset.props.src.slice(0, 22), length: asset.props.src.length };
    });
    assert.deepEqual({ sources: held.sources, src: held.src }, { sources: 1, src: 'data:image/png;base64,' });
    assert.ok(held.length > pngBytes, 'the asset still reads as the whole data URL');

    const points = Array.from({ length: 40 }, (_, i) => ({ x: i * 10, y: 0 }));
    await page.evaluate(
      (path) =>
        window.__markleafTest.editor().createShapes([
          {
            id: 'shape:stroke',
            type: 'draw',
            x: 120,
            y: 200,
            parentId: 'shape:screenshot-frame',
            props: { color: 'orange', size: 'xl', isComplete: true, segments: [{ type: 'free', path }] },
          },
        ]),
      encodePoints(points),
    );
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download PNG' }).click(),
    ]);
    const file = await readFile(await download.path());
    const result = await page.evaluate(
      async ([base64, w, h]) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = Object.assign(document.createElement('canvas'), { width: w, height: h });
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const out = context.getImageData(0, 0, w, h).data;
        let differing = 0;
        for (let y = 0; y < h; y++) {
          if (Math.abs(y - 200) < 40) continue;
          for (let x = 0; x < w * 4; x++) if (out[y * w * 4 + x] !== window.__noise[y * w * 4 + x]) differing++;
        }
        const at = (x, y) => Array.from(out.slice((y * w + x) * 4, (y * w + x) * 4 + 3));
        return { size: [bitmap.width, bitmap.height], differing, stroke: [at(200, 200), at(400, 200)] };
      },
      [file.toString('base64'), w, h],
    );
    assert.deepEqual(result.size, [w, h]);
    assert.equal(result.differing, 0, 'the screenshot away from the stroke is unchanged');
    for (const [r, g, b] of result.stroke) assert.ok(r > 180 && g > 60 && g < 160 && b < 80, `orange stroke on top: ${[r, g, b]}`);
  } finally {
    await page.close();
  }
});
