// A file named on the desktop app's command line: the page takes it from the
// shell at its first mount instead of capturing, and takes later files and
// capture requests when the shell announces them.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { editorCall, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { testPageSession } from '../lib/page-session.mjs';
import { makePng } from '../lib/png-make.mjs';

const session = testPageSession();

// A fake shell whose request queue and files the test fills.
async function openDesktopPage(firstRequests, files) {
  const page = await session.browser.context.newPage();
  await page.addInitScript(
    ({ firstRequests, files }) => {
      window.__requests = firstRequests;
      window.__files = files;
      window.__shellCalls = [];
      window.__SHELL_INTERNALS__ = {
        invoke: async (cmd, args) => {
          window.__shellCalls.push(cmd);
          if (cmd === 'take_launch_request') return window.__requests.shift() ?? null;
          if (cmd === 'read_image_file') {
            const bytes = window.__files[args.path];
            if (bytes === undefined) throw 'No such file or directory (os error 2)';
            return Uint8Array.from(bytes);
          }
          if (cmd === 'capture_screenshot') throw 'cancelled';
          return null;
        },
      };
    },
    { firstRequests, files },
  );
  await page.goto(`${session.server.url}/index.html`);
  await page.locator('.sa-toolbar').waitFor();
  return page;
}

const open = (name) => ({ kind: 'open', path: `/home/ann/${name}`, name });
const calls = (page) => page.evaluate(() => window.__shellCalls);

// As the shell does when a later start hands over a request.
function announce(page, request, files = {}) {
  return page.evaluate(
    ([request, files]) => {
      Object.assign(window.__files, files);
      window.__requests.push(request);
      window.dispatchEvent(new Event('markleaf:launch-request'));
    },
    [request, files],
  );
}

test('a start with a file imports it instead of capturing; later requests open or capture in turn', async () => {
  const red = [...makePng(640, 400, () => [255, 0, 0])];
  const page = await openDesktopPage([open('red.png')], { '/home/ann/red.png': red });
  try {
    await waitForFrameWidth(page, 640);
    assert.equal(await page.locator('.sa-dims').textContent(), '640 × 400 px');
    assert.equal((await calls(page)).includes('capture_screenshot'), false, 'no start-up capture');

    // A JPEG named later replaces it, its type read from its bytes.
    const jpeg = await page.evaluate(async () => {
      const canvas = Object.assign(document.createElement('canvas'), { width: 300, height: 200 });
      canvas.getContext('2d').fillRect(0, 0, 300, 200);
      const blob = await new Promise((ok) => canvas.toBlob(ok, 'image/jpeg'));
      return Array.from(new Uint8Array(await blob.arrayBuffer()));
    });
    await announce(page, open('photo.jpg'), { '/home/ann/photo.jpg': jpeg });
    await waitForFrameWidth(page, 300);
    const image = await editorCall(page, 'getShape', { id: 'shape:screenshot-image' });
    const asset = await editorCall(page, 'getAsset', { id: image.props.assetId });
    assert.equal(asset.props.mimeType, 'image/jpeg');
    assert.match(asset.props.src, /^data:image\/jpeg;base64,\/9j\//);

    // A tall image waits on the prompt; that must not hold up what comes next.
    const tall = [...makePng(100, 1200, () => [0, 0, 0])];
    await announce(page, open('tall.png'), { '/home/ann/tall.png': tall });
    await page.getByRole('dialog', { name: 'High-res screenshot' }).waitFor();
    await announce(page, { kind: 'capture' });
    await page.waitForFunction(() => window.__shellCalls.includes('capture_screenshot'));
  } finally {
    await page.close();
  }
});

test('a file that cannot be read or is no image leaves the canvas and says why, naming the file', async () => {
  const truncated = [...makePng(50, 40, () => [0, 0, 255]).subarray(0, 40)];
  const page = await openDesktopPage([open('gone.png')], {});
  const status = page.locator('.sa-status');
  try {
    await status.waitFor();
    assert.equal(await status.textContent(), 'Could not open gone.png: No such file or directory (os error 2)');
    assert.equal((await calls(page)).includes('capture_screenshot'), false);

    const cases = [
      ['notes.txt', [...Buffer.from('just some text\n')], 'Could not open notes.txt: not a PNG, JPEG, WebP, GIF or BMP image'],
      ['broken.png', truncated, 'Could not open broken.png: the PNG file is incomplete (its data is cut short)'],
    ];
    for (const [name, bytes, message] of cases) {
      await announce(page, open(name), { [`/home/ann/${name}`]: bytes });
      await page.waitForFunction((message) => document.querySelector('.sa-status')?.textContent === message, message);
    }
    assert.equal(await editorCall(page, 'getShape', { id: 'shape:screenshot-frame' }), null);
  } finally {
    await page.close();
  }
});
