// What the import decides from an image's bytes before decoding them: every
// format's file is whole only up to its very end, its declared size is read,
// and sizes past the budget are refused naming the size.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { crc32, deflateSync } from 'node:zlib';

import { checkImageBytes, ImageProblem, PIXEL_BUDGET } from '../../../page/import/image-check.js';
import { completeness } from '../../../page/import/image-complete.js';
import { declaredImageSize } from '../../../page/import/image-header.js';

const bytes = (...parts: (string | number[] | Uint8Array)[]) =>
  Uint8Array.from(parts.flatMap((part) => (typeof part === 'string' ? Array.from(part, (c) => c.charCodeAt(0)) : Array.from(part))));
const be32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const le16 = (n: number) => [n & 255, (n >>> 8) & 255];
const le32 = (n: number) => [...le16(n & 0xffff), ...le16(n >>> 16)];

function pngChunk(type: string, data: Uint8Array): Uint8Array {
  const body = bytes(type, data);
  return bytes(be32(data.length), body, be32(crc32(body) >>> 0));
}

function png(w: number, h: number): Uint8Array {
  const header = bytes(be32(w), be32(h), [8, 2, 0, 0, 0]);
  const rows = new Uint8Array(h * (1 + w * 3)).map((_, i) => (i * 7) & 255);
  return bytes([0x89], 'PNG\r\n', [0x1a], '\n', pngChunk('IHDR', header), pngChunk('IDAT', deflateSync(rows)), pngChunk('IEND', new Uint8Array(0)));
}

// Markers and segments as an encoder writes them; the scan data holds a
// stuffed 0xFF 0x00 and a restart marker, and an embedded thumbnail (in
// APP1) carries its own end marker.
function jpeg(w: number, h: number): Uint8Array {
  const segment = (marker: number, body: number[]) => [0xff, marker, ...be32(body.length + 2).slice(2), ...body];
  const thumbnail = [0xff, 0xd8, 0xff, 0xd9];
  return bytes(
    [0xff, 0xd8],
    segment(0xe1, [...Array.from('Exif', (c) => c.charCodeAt(0)), 0, 0, ...thumbnail]),
    segment(0xdb, new Array(65).fill(1)),
    segment(0xc0, [8, h >> 8, h & 255, w >> 8, w & 255, 1, 1, 0x11, 0]),
    segment(0xc4, new Array(20).fill(0)),
    segment(0xda, [1, 1, 0, 0, 63, 0]),
    [0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56, 0x78],
    [0xff, 0xd9],
  );
}

function gif(w: number, h: number): Uint8Array {
  return bytes(
    'GIF89a', le16(w), le16(h), [0x80, 0, 0], [0, 0, 0, 255, 255, 255],
    [0x21, 0xf9, 4, 0, 0, 0, 0, 0],
    [0x2c, 0, 0, 0, 0], le16(w), le16(h), [0], [2, 2, 0x4c, 0x01, 0],
    [0x3b],
  );
}

function webpLossless(w: number, h: number): Uint8Array {
  const bits = (w - 1) | ((h - 1) << 14);
  const data = [0x2f, ...le32(bits), 0x10, 0, 0, 0];
  return bytes('RIFF', le32(4 + 8 + data.length), 'WEBP', 'VP8L', le32(data.length), data);
}

function bmp(w: number, h: number): Uint8Array {
  const stride = Math.ceil((24 * w) / 32) * 4;
  const info = [...le32(40), ...le32(w), ...le32(-h), ...le16(1), ...le16(24), ...le32(0), ...le32(stride * h), ...new Array(16).fill(0)];
  return bytes('BM', le32(54 + stride * h), le32(0), le32(54), info, new Array(stride * h).fill(128));
}

const FILES: [string, Uint8Array][] = [
  ['image/png', png(30, 20)],
  ['image/jpeg', jpeg(30, 20)],
  ['image/gif', gif(30, 20)],
  ['image/webp', webpLossless(30, 20)],
  ['image/bmp', bmp(30, 20)],
];

test('each format is whole at its full length and never at any shorter one', () => {
  for (const [type, file] of FILES) {
    assert.equal(completeness(file, type), 'complete', type);
    assert.deepEqual(checkImageBytes(file), { type, w: 30, h: 20 }, type);
    for (let length = 0; length < file.length; length++) {
      assert.notEqual(completeness(file.subarray(0, length), type), 'complete', `${type} cut to ${length} of ${file.length} bytes`);
    }
  }
  // Bytes after the end mark are no harm.
  assert.equal(completeness(bytes(png(3, 3), [0, 0, 0, 0]), 'image/png'), 'complete');
});

test('images the import must not decode are refused with what is wrong', () => {
  const halfPng = png(1000, 600);
  const cases: [string, Uint8Array, RegExp][] = [
    ['empty', new Uint8Array(0), /^the image is empty \(0 bytes\)$/],
    ['script', bytes('<svg onload="alert(1)"></svg>'), /^not a PNG, JPEG, WebP, GIF or BMP image$/],
    ['PNG cut in half', halfPng.subarray(0, halfPng.length >> 1), /^the PNG file is incomplete/],
    ['JPEG without its end', jpeg(30, 20).subarray(0, -2), /^the JPEG file is incomplete/],
    ['PNG with a broken chunk length', bytes(png(3, 3).subarray(0, 33), [0xff, 0xff, 0xff, 0xff], 'IDAT', [0, 0, 0, 0]), /^the PNG data is damaged/],
    ['PNG header cut', png(3, 3).subarray(0, 20), /^the PNG header is damaged$/],
    ['16000 × 16000 PNG', bytes(png(1, 1).subarray(0, 16), be32(16000), be32(16000), png(1, 1).subarray(24)),
     /^16000 × 16000 px is 256 megapixels, more than the 64 an image may have here$/],
    ['11000 × 11000 WebP', webpLossless(11000, 11000), /^11000 × 11000 px is 121 megapixels/],
  ];
  for (const [what, input, message] of cases) {
    assert.throws(() => checkImageBytes(input), (error) => error instanceof ImageProblem && message.test(error.message), what);
  }
  // The budget itself is allowed.
  const side = Math.sqrt(PIXEL_BUDGET);
  assert.deepEqual(declaredImageSize(webpLossless(side, side)), { w: side, h: side });
  assert.equal(checkImageBytes(webpLossless(side, side)).w, side);
});

test('WebP and BMP declare their size in every header form', () => {
  const vp8 = bytes('RIFF', le32(30), 'WEBP', 'VP8 ', le32(18), [0, 0, 0, 0x9d, 0x01, 0x2a], le16(640), le16(480), new Array(10).fill(0));
  const vp8x = bytes('RIFF', le32(30), 'WEBP', 'VP8X', le32(10), [0, 0, 0, 0], [0x3f, 0x1f, 0], [0x37, 0x04, 0], new Array(8).fill(0));
  const core = bytes('BM', le32(0), le32(0), le32(26), le32(12), le16(300), le16(200), le16(1), le16(24));
  const cases: [string, Uint8Array, { w: number; h: number }][] = [
    ['lossy WebP', vp8, { w: 640, h: 480 }],
    ['lossless WebP', webpLossless(16384, 3), { w: 16384, h: 3 }],
    ['extended WebP', vp8x, { w: 8000, h: 1080 }],
    ['BMP stored top down', bmp(7, 5), { w: 7, h: 5 }],
    ['BMP with the old header', core, { w: 300, h: 200 }],
  ];
  for (const [what, input, size] of cases) assert.deepEqual(declaredImageSize(input), size, what);
});
