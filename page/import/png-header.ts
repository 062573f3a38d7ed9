// A PNG states its size in its first 24 bytes (signature, then the IHDR
// chunk), so the size of a 4K capture is known long before the engine has
// loaded and decoded its megabytes.

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const PNG_HEADER_LENGTH = 24;

// The width and height the header declares; null for anything else.
export function pngHeaderSize(head: Uint8Array): { w: number; h: number } | null {
  if (head.length < PNG_HEADER_LENGTH || SIGNATURE.some((byte, i) => head[i] !== byte)) return null;
  if (String.fromCharCode(...head.subarray(12, 16)) !== 'IHDR') return null;
  const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
  const w = view.getUint32(16);
  const h = view.getUint32(20);
  return w > 0 && h > 0 ? { w, h } : null;
}
