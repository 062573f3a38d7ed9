// The size an image file declares before any pixel is decoded, for the
// formats a screenshot comes in: PNG (every shell capture), JPEG and GIF.
// Null when the bytes are none of these or their header is cut short.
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

export function declaredImageSize(bytes: Uint8Array): Size | null {
  return pngHeaderSize(bytes) ?? jpegSize(bytes) ?? gifSize(bytes);
}
