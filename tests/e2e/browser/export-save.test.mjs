// Save, download and copy: the file name, where the bytes go, what the user
// is told, and what is in the encoded image.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';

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
