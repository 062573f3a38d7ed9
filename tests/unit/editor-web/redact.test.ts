import { test } from 'node:test';
import assert from 'node:assert/strict';

import { redactPixels, type ExportRedaction, type Pixels } from '../../../editor/web/export/redact';

const W = 24;
const H = 20;
// Every pixel differs from its neighbours.
const original = (x: number, y: number) => [(x * 37 + y * 91) & 255, ((x * 53) ^ (y * 29)) & 255, (x * x + y * 7) & 255, 255];

function pattern(): Pixels {
  const data = new Uint8ClampedArray(W * H * 4);
  for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) data.set(original(x, y), (y * W + x) * 4);
  return { data, width: W, height: H };
}
const at = (p: Pixels, x: number, y: number) => Array.from(p.data.subarray((y * W + x) * 4, (y * W + x) * 4 + 4));
const box = (x0: number, y0: number, x1: number, y1: number) => [
  { x: x0, y: y0 },
  { x: x1, y: y0 },
  { x: x1, y: y1 },
  { x: x0, y: y1 },
];
// Page units twice the pixels: blocks of 4 units are 8 pixels.
const HALF = { originX: 0, originY: 0, scaleX: 2, scaleY: 2 };

test('each mode replaces every pixel inside the box and none outside it', () => {
  for (const mode of ['pixelate', 'blur', 'solid']) {
    const pixels = pattern();
    const r: ExportRedaction = { mode, amount: 4, color: '#e03131', backing: '#ffffff', corners: box(2, 2, 10, 8) };
    redactPixels(pixels, [r], HALF);
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const inside = x >= 4 && x < 20 && y >= 4 && y < 16;
        if (inside) assert.notDeepEqual(at(pixels, x, y), original(x, y), `${mode}: ${x},${y} kept`);
        else assert.deepEqual(at(pixels, x, y), original(x, y), `${mode}: ${x},${y} touched`);
      }
    }
    if (mode === 'solid') assert.deepEqual(at(pixels, 10, 10), [0xe0, 0x31, 0x31, 255]);
    if (mode === 'pixelate') {
      // 8-pixel blocks from the box's corner: one value each.
      assert.deepEqual(at(pixels, 4, 4), at(pixels, 11, 11));
      assert.notDeepEqual(at(pixels, 11, 11), at(pixels, 12, 11));
    }
  }
});

test('a turned box leaves the corners of its bounds alone and see-through pixels come out on the backing', () => {
  const pixels = pattern();
  // A diamond inside the 8..16 square.
  const corners = [
    { x: 12, y: 4 },
    { x: 20, y: 10 },
    { x: 12, y: 16 },
    { x: 4, y: 10 },
  ];
  pixels.data[(10 * W + 12) * 4 + 3] = 0;
  redactPixels(pixels, [{ mode: 'solid', amount: 4, color: '#000000', backing: '#ffffff', corners }], { originX: 0, originY: 0, scaleX: 1, scaleY: 1 });
  assert.deepEqual(at(pixels, 5, 5), original(5, 5), 'outside the diamond');
  assert.deepEqual(at(pixels, 12, 10), [0, 0, 0, 255]);

  const clear = pattern();
  for (let i = 3; i < clear.data.length; i += 4) clear.data[i] = 0;
  redactPixels(clear, [{ mode: 'pixelate', amount: 4, color: '#000', backing: '#336699', corners: box(0, 0, 8, 8) }], {
    originX: 0,
    originY: 0,
    scaleX: 1,
    scaleY: 1,
  });
  assert.deepEqual(at(clear, 3, 3), [0x33, 0x66, 0x99, 255], 'nothing beneath shows the backing, opaque');
});
