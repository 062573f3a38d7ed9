// Redactions as a user makes them: a box dragged over a screenshot with the
// redact tool, then downloaded as PNG, JPEG and WebP. The saved pixels inside
// the box must hold nothing of what was beneath it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

import { editorCall, pastePng, readyEditor, waitForFrameWidth, waitForRestingCamera } from '../lib/import-helpers.mjs';
import { pageToViewport, testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();
const W = 400;
const H = 300;
// The redaction, in screenshot pixels: [x0, y0, x1, y1).
const BOX = [100, 80, 300, 200];

// A pattern in which every pixel differs from each of its neighbours.
function fixture(x, y) {
  return [(x * 37 + y * 91) & 255, ((x * 53) ^ (y * 29)) & 255, (x * x + y * 7 + 11) & 255];
}

async function openWithPattern(format) {
  const page = await session.browser.context.newPage();
  await page.addInitScript((format) => {
    localStorage.clear();
    localStorage.setItem('sa.format', format);
  }, format);
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  await page.evaluate(
    async ([w, h]) => {
      // The same pattern as fixture() (the page may not evaluate strings).
      const pattern = (x, y) => [(x * 37 + y * 91) & 255, ((x * 53) ^ (y * 29)) & 255, (x * x + y * 7 + 11) & 255];
      const canvas = Object.assign(document.createElement('canvas'), { width: w, height: h });
      const context = canvas.getContext('2d');
      const image = context.createImageData(w, h);
      for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
          image.data.set([...pattern(x, y), 255], (y * w + x) * 4);
        }
      }
      context.putImageData(image, 0, 0);
      const blob = await new Promise((ok) => canvas.toBlob(ok, 'image/png'));
      const data = new DataTransfer();
      data.items.add(new File([blob], 'shot.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    },
    [W, H],
  );
  await waitForFrameWidth(page, W);
  await waitForRestingCamera(page);
  return page;
}

async function drag(page, from, to) {
  const a = await pageToViewport(page, from);
  const b = await pageToViewport(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) await page.mouse.move(a.x + ((b.x - a.x) * i) / 12, a.y + ((b.y - a.y) * i) / 12);
  await page.mouse.up();
}

async function redactBox(page) {
  const frame = await page.evaluate(() => window.__markleafTest.editor().getShapePageBounds('shape:screenshot-frame'));
  await page.locator('.penvas-canvas').focus();
  await page.keyboard.press('p');
  assert.equal(await editorCall(page, 'getCurrentToolId'), 'redact');
  await drag(page, { x: frame.x + BOX[0], y: frame.y + BOX[1] }, { x: frame.x + BOX[2], y: frame.y + BOX[3] });
  return frame;
}

// The downloaded image's RGB pixels, decoded by the browser.
async function download(page, label) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: label }).click()]);
  const bytes = await readFile(await file.path());
  const decoded = await page.evaluate(async (base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([data]));
    const canvas = Object.assign(document.createElement('canvas'), { width: bitmap.width, height: bitmap.height });
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let binary = '';
    for (let i = 0; i < rgba.length; i += 4) binary += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { w: bitmap.width, h: bitmap.height, rgb: btoa(binary) };
  }, bytes.toString('base64'));
  const rgb = Buffer.from(decoded.rgb, 'base64');
  return { w: decoded.w, h: decoded.h, at: (x, y) => [...rgb.subarray((y * decoded.w + x) * 3, (y * decoded.w + x) * 3 + 3)] };
}

const diff = (a, b) => (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2])) / 3;
const inBox = (x, y, margin = 0) => x >= BOX[0] - margin && x < BOX[2] + margin && y >= BOX[1] - margin && y < BOX[3] + margin;

for (const { format, label, survivor } of [
  { format: 'png', label: 'Download PNG', survivor: 0 },
  { format: 'jpeg', label: 'Download JPEG', survivor: 12 },
  { format: 'webp', label: 'Download WEBP', survivor: 12 },
]) {
  test(`a redaction downloaded as ${format} holds no run of the pixels beneath it`, async () => {
    const page = await openWithPattern(format);
    try {
      await redactBox(page);
      await page.screenshot({ path: `/tmp/markleaf-redact-${format}.png` });
      const image = await download(page, label);
      assert.deepEqual([image.w, image.h], [W, H]);

      // Inside: no three neighbouring pixels of a row come out as they went
      // in, and every block differs from the pattern as a whole.
      let runs = 0;
      for (let y = BOX[1]; y < BOX[3]; y++) {
        let run = 0;
        for (let x = BOX[0]; x < BOX[2]; x++) {
          run = diff(image.at(x, y), fixture(x, y)) <= survivor ? run + 1 : 0;
          if (run >= 3) runs++;
        }
      }
      assert.equal(runs, 0, 'runs of original pixels inside the box');
      for (let by = BOX[1]; by + 8 <= BOX[3]; by += 8) {
        for (let bx = BOX[0]; bx + 8 <= BOX[2]; bx += 8) {
          let total = 0;
          for (let y = by; y < by + 8; y++) for (let x = bx; x < bx + 8; x++) total += diff(image.at(x, y), fixture(x, y));
          assert.ok(total / 64 > 30, `block at ${bx},${by} is still close to the original (${total / 64})`);
        }
      }
      // Outside (one pixel clear of the box, which a redaction rounds outwards
      // to whole pixels): the screenshot as it was. Only the lossless file
      // can say so: a lossy encoder never gives this pattern of pixels that
      // all differ from their neighbours back closely, redacted or not.
      if (format !== 'png') return;
      let worst = 0;
      let sum = 0;
      let n = 0;
      for (let y = 0; y < H; y += 3) {
        for (let x = 0; x < W; x += 3) {
          if (inBox(x, y, 1)) continue;
          const d = diff(image.at(x, y), fixture(x, y));
          worst = Math.max(worst, d);
          sum += d;
          n++;
        }
      }
      assert.equal(worst, 0, `outside the box the PNG is the screenshot exactly (mean difference ${sum / n})`);
    } finally {
      await page.close();
    }
  });
}

test('a redaction over a red stroke hides the stroke, which stays red outside the box', async () => {
  const page = await session.browser.context.newPage();
  await page.addInitScript(() => {
    localStorage.clear();
    localStorage.setItem('sa.format', 'png');
  });
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  try {
    await pastePng(page, W, H, 'rgb(48,112,208)');
    await waitForFrameWidth(page, W);
    await waitForRestingCamera(page);
    const frame = await page.evaluate(() => window.__markleafTest.editor().getShapePageBounds('shape:screenshot-frame'));
    await page.evaluate(() => window.__markleafTest.editor().setStyleForNextShapes('penvas:color', 'red'));
    await page.locator('.penvas-canvas').focus();
    await page.keyboard.press('d');
    await drag(page, { x: frame.x + 20, y: frame.y + 140 }, { x: frame.x + 380, y: frame.y + 140 });
    await redactBox(page);
    const image = await download(page, 'Download PNG');
    const isRed = ([r, g, b]) => r > 170 && g < 90 && b < 90;
    const column = (x) => Array.from({ length: 20 }, (_, i) => image.at(x, 130 + i));
    assert.ok(column(50).some(isRed), 'the stroke is red outside the box');
    for (let x = BOX[0]; x < BOX[2]; x++) {
      assert.ok(!column(x).some(isRed), `no red of the stroke inside the box at x=${x}`);
    }
  } finally {
    await page.close();
  }
});
