// The arithmetic of the import layout and the export file name.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { exportFileName } from '../../../page/export/file-name.js';
import { declaredImageSize } from '../../../page/import/image-header.js';
import { halved, needsHalveQuestion, stampLayout } from '../../../page/import/layout.js';
import { pngHeaderSize } from '../../../page/import/png-header.js';

test('the prompt asks only above 1000 px tall, and halves round up', () => {
  assert.deepEqual([1000, 1001, 900].map(needsHalveQuestion), [false, true, false]);
  assert.deepEqual([1001, 3025, 1965, 1000].map(halved), [501, 1513, 983, 500]);
});

test('stamps scale with the image within 0.5 and 12', () => {
  for (const [w, h, expected] of [
    [400, 300, { scale: 0.5, left: 412, gap: 6 }],
    [1600, 900, { scale: 2, left: 1648, gap: 24 }],
    [12000, 300, { scale: 12, left: 12288, gap: 144 }],
    [500, 20000, { scale: 12, left: 788, gap: 144 }],
    [1000, 200, { scale: 1.25, left: 1030, gap: 15 }],
  ] as const) {
    assert.deepEqual(stampLayout(w, h), expected, `${w} × ${h}`);
  }
});

test('file names carry the local time with two-digit fields and jpg for JPEG', () => {
  const date = new Date(2025, 2, 7, 9, 5, 1);
  assert.equal(exportFileName('jpeg', date), 'annotated-2025-03-07-09-05-01.jpg');
  assert.equal(exportFileName('png', new Date(2025, 11, 31, 23, 59, 59)), 'annotated-2025-12-31-23-59-59.png');
  assert.equal(exportFileName('webp', date), 'annotated-2025-03-07-09-05-01.webp');
});

test('a PNG header gives its size; anything else gives none', () => {
  const header = (w: number, h: number, type = 'IHDR') => {
    const bytes = new Uint8Array(24);
    bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);
    bytes.set(Array.from(type, (c) => c.charCodeAt(0)), 12);
    new DataView(bytes.buffer).setUint32(16, w);
    new DataView(bytes.buffer).setUint32(20, h);
    return bytes;
  };
  assert.deepEqual(pngHeaderSize(header(3840, 2160)), { w: 3840, h: 2160 });
  assert.deepEqual(pngHeaderSize(header(0x80000000, 1)), { w: 0x80000000, h: 1 });
  const jpeg = header(10, 10);
  jpeg.set([0xff, 0xd8, 0xff, 0xe0]);
  for (const [what, bytes] of [
    ['short', header(10, 10).subarray(0, 23)],
    ['not a PNG', jpeg],
    ['another chunk first', header(10, 10, 'tEXt')],
    ['zero width', header(0, 10)],
    ['zero height', header(10, 0)],
  ] as const) {
    assert.equal(pngHeaderSize(bytes), null, what);
  }
});

test('JPEG and GIF headers give their size too, past the JPEG segments before the frame', () => {
  // SOI, an APP0 segment of 16 bytes, then the frame header.
  const jpeg = (frame: number, h: number, w: number) =>
    new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 16, ...new Array<number>(14).fill(0), 0xff, frame, 0, 17, 8, h >> 8, h & 255, w >> 8, w & 255, 3]);
  const gif = new Uint8Array([0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x20, 0x03, 0x58, 0x02]);
  for (const [what, bytes, size] of [
    ['baseline JPEG', jpeg(0xc0, 3000, 40000), { w: 40000, h: 3000 }],
    ['progressive JPEG', jpeg(0xc2, 1080, 1920), { w: 1920, h: 1080 }],
    ['a JPEG table is no frame', jpeg(0xc4, 1080, 1920), null],
    ['GIF', gif, { w: 800, h: 600 }],
    ['cut short', jpeg(0xc0, 10, 10).subarray(0, 12), null],
  ] as const) {
    assert.deepEqual(declaredImageSize(bytes), size, what);
  }
});
