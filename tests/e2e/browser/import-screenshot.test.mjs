// Bringing a screenshot in: the paste event, the high-resolution prompt, the
// layout of frame, locked image and stamps, and what a second import replaces.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { editorCall, pastePng, readyEditor, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openPage() {
  const page = await session.browser.context.newPage();
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  return page;
}

const STAMP_IDS = ['up', 'left', 'right', 'down'].map((name) => `shape:screenshot-pointer-${name}`);

test('a pasted 400 × 300 image is framed, locked and gets its stamps at scale 0.5', async () => {
  const page = await openPage();
  try {
    assert.equal(await pastePng(page, 400, 300), true, 'the image paste is taken from the editor');
    await waitForFrameWidth(page, 400);
    const frame = await editorCall(page, 'getShape', { id: 'shape:screenshot-frame' });
    assert.deepEqual([frame.x, frame.y, frame.props.w, frame.props.h, frame.props.name], [0, 0, 400, 300, '']);
    const image = await editorCall(page, 'getShape', { id: 'shape:screenshot-image' });
    assert.equal(image.parentId, 'shape:screenshot-frame');
    assert.equal(image.isLocked, true);
    const asset = await editorCall(page, 'getAsset', { id: image.props.assetId });
    assert.deepEqual([asset.props.w, asset.props.h, asset.props.mimeType, asset.props.name], [400, 300, 'image/png', 'screenshot.png']);
    assert.match(asset.props.src, /^data:image\/png;base64,iVBOR/);

    const stamps = [];
    for (const id of STAMP_IDS) {
      const shape = await editorCall(page, 'getShape', { id });
      const bounds = await editorCall(page, 'getShapePageBounds', { id });
      stamps.push({ shape, bounds });
    }
    assert.deepEqual(
      stamps.map(({ shape }) => [shape.x, shape.props.scale, shape.props.size, shape.props.autoSize]),
      Array(4).fill([412, 0.5, 'xl', true]),
    );
    assert.equal(stamps[0].shape.y, 0);
    for (let k = 1; k < 4; k += 1) {
      assert.ok(Math.abs(stamps[k].shape.y - (stamps[k - 1].shape.y + stamps[k - 1].bounds.h) - 6) < 1e-9);
    }
    assert.deepEqual(
      stamps.map(({ shape }) => shape.props.richText.content[0].content[0].text),
      ['\u{1F446}', '\u{1F448}', '\u{1F449}', '\u{1F447}'],
    );
    assert.equal(await page.locator('.sa-dims').textContent(), '400 × 300 px');
    assert.equal(await page.locator('.sa-status').count(), 0);
    assert.equal(await editorCall(page, 'canUndo'), false, 'the import is not an undo step');
  } finally {
    await page.close();
  }
});

test('the prompt asks above 1000 px tall: Escape keeps, Enter halves with halves going up', async () => {
  const page = await openPage();
  try {
    const prompt = page.getByRole('dialog', { name: 'High-res screenshot' });
    await pastePng(page, 300, 1000);
    await waitForFrameWidth(page, 300);
    assert.equal(await prompt.count(), 0, '1000 px tall does not ask');

    await pastePng(page, 200, 1001);
    await prompt.waitFor();
    assert.equal(await prompt.locator('p').first().textContent(), 'This screenshot is 200 × 1001px.');
    await page.keyboard.press('Escape');
    await waitForFrameWidth(page, 200);
    assert.equal((await editorCall(page, 'getShape', { id: 'shape:screenshot-frame' })).props.h, 1001);

    await pastePng(page, 3025, 1965);
    await prompt.waitFor();
    await page.keyboard.press('Enter');
    await waitForFrameWidth(page, 1513);
    const frame = await editorCall(page, 'getShape', { id: 'shape:screenshot-frame' });
    assert.equal(frame.props.h, 983);
    const image = await editorCall(page, 'getShape', { id: 'shape:screenshot-image' });
    const asset = await editorCall(page, 'getAsset', { id: image.props.assetId });
    assert.deepEqual([asset.props.w, asset.props.h], [1513, 983]);
    assert.equal(await page.locator('.sa-dims').textContent(), '1,513 × 983 px');
  } finally {
    await page.close();
  }
});

test('a whole PNG whose data is broken imports nothing and says so, and a cut one is refused before any question', async () => {
  const page = await openPage();
  const paste = (cut) =>
    page.evaluate((cut) => {
      // Signature, a header for 800 × 1200, data the decoder cannot take, end.
      const bytes = new Uint8Array(4096).map((_, i) => (i * 37) & 255);
      bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52, 0, 0, 3, 32, 0, 0, 4, 176, 8, 2, 0, 0, 0, 0, 0, 0, 0]);
      bytes.set([0, 0, 0x0f, 0xc7, 0x49, 0x44, 0x41, 0x54], 33);
      bytes.set([0, 0, 0, 0, 0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82], 4096 - 16);
      const data = new DataTransfer();
      data.items.add(new File([cut ? bytes.subarray(0, 2000) : bytes], 'shot.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, cut);
  const status = page.locator('.sa-status');
  try {
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await paste(false);
    // The header (800 × 1200) asks; keeping it then finds the data undecodable.
    const prompt = page.getByRole('dialog', { name: 'High-res screenshot' });
    await prompt.waitFor();
    await page.keyboard.press('Escape');
    await status.waitFor();
    assert.equal(await status.textContent(), 'Could not paste the image: the PNG data is damaged and cannot be decoded');

    await paste(true);
    await page.waitForFunction(() => document.querySelector('.sa-status')?.textContent?.includes('incomplete'));
    assert.equal(await status.textContent(), 'Could not paste the image: the PNG file is incomplete (its data is cut short)');
    assert.equal(await prompt.count(), 0, 'nothing asked');
    const frame = await editorCall(page, 'getShape', { id: 'shape:screenshot-frame' });
    assert.deepEqual([frame.props.w, frame.props.h], [400, 300], 'the earlier screenshot stays');
    assert.equal(await page.locator('.sa-dims').textContent(), '400 × 300 px');
  } finally {
    await page.close();
  }
});

test('a second import replaces what was inside the frame and keeps what was outside', async () => {
  const page = await openPage();
  try {
    await pastePng(page, 400, 300);
    await waitForFrameWidth(page, 400);
    await editorCall(page, 'createShapes', {
      shapes: [
        { id: 'shape:inside', type: 'geo', parentId: 'shape:screenshot-frame', x: 10, y: 10 },
        { id: 'shape:outside', type: 'geo', x: -500, y: 0 },
      ],
    });
    const firstAsset = (await editorCall(page, 'getShape', { id: 'shape:screenshot-image' })).props.assetId;
    await pastePng(page, 500, 200, '#00ff00');
    await waitForFrameWidth(page, 500);
    assert.equal(await editorCall(page, 'getShape', { id: 'shape:inside' }), null);
    assert.notEqual(await editorCall(page, 'getShape', { id: 'shape:outside' }), null);
    const assets = await editorCall(page, 'getAssets');
    assert.equal(assets.length, 2, 'the replaced asset stays until Clear all');
    assert.ok(assets.some((a) => a.id === firstAsset));
    assert.equal((await editorCall(page, 'getShape', { id: STAMP_IDS[0] })).x, 515, 'the new stamps follow the new frame');
  } finally {
    await page.close();
  }
});

// A noisy PNG, large enough that the page shows it through an address of its own.
function pasteNoise(page, w, h) {
  return page.evaluate(
    async ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const context = canvas.getContext('2d');
      const pixels = context.createImageData(w, h);
      let seed = 7;
      for (let i = 0; i < pixels.data.length; i += 1) {
        seed = (seed * 1103515245 + 12345) >>> 0;
        pixels.data[i] = i % 4 === 3 ? 255 : seed >>> 24;
      }
      context.putImageData(pixels, 0, 0);
      const blob = await new Promise((ok) => canvas.toBlob(ok, 'image/png'));
      const data = new DataTransfer();
      data.items.add(new File([blob], 'noise.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    },
    [w, h],
  );
}

test('a replaced screenshot keeps its data URL in the document, but its address and picture on the page go', async () => {
  const page = await openPage();
  try {
    await pasteNoise(page, 800, 600);
    await waitForFrameWidth(page, 800);
    const firstAsset = (await editorCall(page, 'getShape', { id: 'shape:screenshot-image' })).props.assetId;
    const shown = () => page.evaluate(() => document.querySelector('.penvas-canvas image[data-penvas-asset]')?.getAttribute('href'));
    const address = await shown();
    assert.match(address, /^blob:/);
    await page.evaluate(() => {
      window.__replacedImage = document.querySelector('.penvas-canvas image[data-penvas-asset]');
    });
    await pastePng(page, 500, 200, '#00ff00');
    await waitForFrameWidth(page, 500);
    assert.notEqual(await shown(), address);
    const loads = await page.evaluate((url) => fetch(url).then(() => true, () => false), address);
    assert.equal(loads, false, 'the old address was let go of');
    const element = await page.evaluate(() => ({
      attached: window.__replacedImage.isConnected,
      href: window.__replacedImage.getAttribute('href'),
    }));
    assert.deepEqual(element, { attached: false, href: null }, 'the element off the canvas holds no picture');
    const kept = (await editorCall(page, 'getAssets')).find((asset) => asset.id === firstAsset);
    assert.match(kept.props.src, /^data:image\/png;base64,iVBOR/);
  } finally {
    await page.close();
  }
});

test('a paste without an image is left to the editor and leaves the status alone', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => window.__markleafTest.state.status.value = 'Earlier message');
    const taken = await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'hello');
      const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    });
    // The editor, which has the focus, pastes the text as a text shape.
    assert.equal(taken, true);
    assert.equal(await page.locator('.sa-status').textContent(), 'Earlier message');
    assert.equal(await editorCall(page, 'getShape', { id: 'shape:screenshot-frame' }), null);
    const shapes = await page.evaluate(() => {
      const editor = window.__markleafTest.editor();
      return editor.getCurrentPageShapeIds().map((id) => editor.getShape(id).type);
    });
    assert.deepEqual(shapes, ['text']);
  } finally {
    await page.close();
  }
});
