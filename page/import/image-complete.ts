// Whether an image file's bytes reach its end. The engine draws a file cut
// short as far as its data goes and fills the rest with grey, without an
// error, so a half picture would be framed as if it were whole. Each format
// is walked by its own structure up to its end mark; the pixel data itself
// is left to the decoder, whose failure the import reports.
export type Completeness = 'complete' | 'cut short' | 'damaged';

const u32be = (bytes: Uint8Array, at: number) =>
  ((bytes[at]! << 24) | (bytes[at + 1]! << 16) | (bytes[at + 2]! << 8) | bytes[at + 3]!) >>> 0;
const u16le = (bytes: Uint8Array, at: number) => bytes[at]! | (bytes[at + 1]! << 8);
const u32le = (bytes: Uint8Array, at: number) => (u16le(bytes, at) | (bytes[at + 2]! << 16) | (bytes[at + 3]! << 24)) >>> 0;

// Chunk after chunk from the signature to the IEND chunk.
function pngCompleteness(bytes: Uint8Array): Completeness {
  const IEND = 0x49454e44;
  let at = 8;
  while (at + 12 <= bytes.length) {
    const length = u32be(bytes, at);
    if (length > 0x7fffffff) return 'damaged';
    const end = at + 12 + length;
    if (end > bytes.length) return 'cut short';
    if (u32be(bytes, at + 4) === IEND) return 'complete';
    at = end;
  }
  return 'cut short';
}

const isRestart = (marker: number) => marker >= 0xd0 && marker <= 0xd7;

// Segment after segment to the end-of-image marker. Scan data has no
// length: it runs to the next marker that is not a stuffed 0xFF 0x00 or a
// restart. Segments are skipped by their length, so an end marker inside an
// embedded thumbnail does not count.
function jpegCompleteness(bytes: Uint8Array): Completeness {
  let at = 2;
  for (;;) {
    if (at + 2 > bytes.length) return 'cut short';
    if (bytes[at] !== 0xff) return 'damaged';
    const marker = bytes[at + 1]!;
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    if (marker === 0xd9) return 'complete';
    if (marker === 0x01 || marker === 0xd8 || isRestart(marker)) {
      at += 2;
      continue;
    }
    if (at + 4 > bytes.length) return 'cut short';
    const length = (bytes[at + 2]! << 8) | bytes[at + 3]!;
    if (length < 2) return 'damaged';
    at += 2 + length;
    if (at > bytes.length) return 'cut short';
    if (marker !== 0xda) continue;
    // Entropy-coded data up to the next real marker.
    for (;;) {
      const ff = bytes.indexOf(0xff, at);
      if (ff < 0 || ff + 1 >= bytes.length) return 'cut short';
      const next = bytes[ff + 1]!;
      if (next === 0x00 || isRestart(next)) {
        at = ff + 2;
        continue;
      }
      at = ff;
      break;
    }
  }
}

// Blocks and sub-blocks to the trailer byte.
function gifCompleteness(bytes: Uint8Array): Completeness {
  if (bytes.length < 13) return 'cut short';
  const tableSize = (flags: number) => (flags & 0x80 ? 3 << ((flags & 7) + 1) : 0);
  let at = 13 + tableSize(bytes[10]!);
  const skipSubBlocks = (): boolean => {
    for (;;) {
      if (at >= bytes.length) return false;
      const size = bytes[at]!;
      at += 1 + size;
      if (size === 0) return true;
    }
  };
  for (;;) {
    if (at >= bytes.length) return 'cut short';
    const introducer = bytes[at]!;
    if (introducer === 0x3b) return 'complete';
    if (introducer === 0x21) {
      at += 2;
      if (!skipSubBlocks()) return 'cut short';
    } else if (introducer === 0x2c) {
      if (at + 10 > bytes.length) return 'cut short';
      at += 10 + tableSize(bytes[at + 9]!) + 1;
      if (!skipSubBlocks()) return 'cut short';
    } else {
      return 'damaged';
    }
  }
}

// The RIFF header states the length of all that follows it.
function webpCompleteness(bytes: Uint8Array): Completeness {
  if (bytes.length < 12) return 'cut short';
  return 8 + u32le(bytes, 4) <= bytes.length ? 'complete' : 'cut short';
}

// Uncompressed rows have a known length from the pixel offset on; other
// kinds only the file size their header states.
function bmpCompleteness(bytes: Uint8Array): Completeness {
  if (bytes.length < 26) return 'cut short';
  const pixelsAt = u32le(bytes, 10);
  const infoSize = u32le(bytes, 14);
  let w: number;
  let h: number;
  let bitCount: number;
  let compression = 0;
  if (infoSize === 12) {
    [w, h, bitCount] = [u16le(bytes, 18), u16le(bytes, 20), u16le(bytes, 24)];
  } else {
    if (bytes.length < 34) return 'cut short';
    [w, h, bitCount, compression] = [u32le(bytes, 18) | 0, Math.abs(u32le(bytes, 22) | 0), u16le(bytes, 28), u32le(bytes, 30)];
  }
  if (compression === 0 || compression === 3 || compression === 6) {
    const stride = Math.floor((bitCount * Math.abs(w) + 31) / 32) * 4;
    return pixelsAt + stride * h <= bytes.length ? 'complete' : 'cut short';
  }
  const fileSize = u32le(bytes, 2);
  return fileSize <= bytes.length ? 'complete' : 'cut short';
}

const BY_TYPE: Record<string, (bytes: Uint8Array) => Completeness> = {
  'image/png': pngCompleteness,
  'image/jpeg': jpegCompleteness,
  'image/gif': gifCompleteness,
  'image/webp': webpCompleteness,
  'image/bmp': bmpCompleteness,
};

// `type` as imageTypeOf read it from the same bytes.
export function completeness(bytes: Uint8Array, type: string): Completeness {
  const check = BY_TYPE[type];
  return check ? check(bytes) : 'damaged';
}
