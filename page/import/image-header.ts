// The size an image file declares before any pixel is decoded, for the
// formats the import takes: PNG (every shell capture), JPEG, WebP, GIF and
// BMP. Null when the bytes are none of these or their header is cut short.
import { pngHeaderSize } from './png-header.js';

type Size = { w: number; h: number };

function gifSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 10 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'GIF8') return null;
  const w = bytes[6]! | (bytes[7]! << 8);
  const h = bytes[8]! | (bytes[9]! << 8);
  return w > 0 && h > 0 ? { w, h } : null;
}

// Start-of-frame markers (baseline, progressive, lossless, arithmetic);
// 0xC4, 0xC8 and 0xCC share the range but are tables.
function isStartOfFrame(marker: number): boolean {
  return marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
}

function jpegSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  let at = 2;
  while (at + 9 <= bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1]!;
    // Fill bytes and markers without a length.
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
      continue;
    }
    const length = (bytes[at + 2]! << 8) | bytes[at + 3]!;
    if (isStartOfFrame(marker)) {
      const h = (bytes[at + 5]! << 8) | bytes[at + 6]!;
      const w = (bytes[at + 7]! << 8) | bytes[at + 8]!;
      return w > 0 && h > 0 ? { w, h } : null;
    }
    if (length < 2) return null;
    at += 2 + length;
  }
  return null;
}

const ascii = (bytes: Uint8Array, at: number, length: number) => String.fromCharCode(...bytes.subarray(at, at + length));
const u16le = (bytes: Uint8Array, at: number) => bytes[at]! | (bytes[at + 1]! << 8);
const u24le = (bytes: Uint8Array, at: number) => u16le(bytes, at) | (bytes[at + 2]! << 16);
const i32le = (bytes: Uint8Array, at: number) => u24le(bytes, at) | (bytes[at + 3]! << 24);

// The first chunk names the kind: lossy (VP8), lossless (VP8L) or extended
// (VP8X, which states the canvas for all that follows).
function webpSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 25 || ascii(bytes, 0, 4) !== 'RIFF' || ascii(bytes, 8, 4) !== 'WEBP') return null;
  const chunk = ascii(bytes, 12, 4);
  if (chunk !== 'VP8L' && bytes.length < 30) return null;
  if (chunk === 'VP8 ') {
    if (bytes[23] !== 0x9d || bytes[24] !== 0x01 || bytes[25] !== 0x2a) return null;
    const w = u16le(bytes, 26) & 0x3fff;
    const h = u16le(bytes, 28) & 0x3fff;
    return w > 0 && h > 0 ? { w, h } : null;
  }
  if (chunk === 'VP8L') {
    if (bytes[20] !== 0x2f) return null;
    const bits = i32le(bytes, 21) >>> 0;
    return { w: (bits & 0x3fff) + 1, h: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (chunk === 'VP8X') return { w: u24le(bytes, 24) + 1, h: u24le(bytes, 27) + 1 };
  return null;
}

// A BMP's info header follows its 14-byte file header; a negative height
// means rows stored top down.
function bmpSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 26 || ascii(bytes, 0, 2) !== 'BM') return null;
  const infoSize = i32le(bytes, 14);
  if (infoSize === 12) {
    const w = u16le(bytes, 18);
    const h = u16le(bytes, 20);
    return w > 0 && h > 0 ? { w, h } : null;
  }
  if (infoSize < 40) return null;
  const w = i32le(bytes, 18);
  const h = Math.abs(i32le(bytes, 22));
  return w > 0 && h > 0 ? { w, h } : null;
}

export function declaredImageSize(bytes: Uint8Array): Size | null {
  return pngHeaderSize(bytes) ?? jpegSize(bytes) ?? gifSize(bytes) ?? webpSize(bytes) ?? bmpSize(bytes);
}
