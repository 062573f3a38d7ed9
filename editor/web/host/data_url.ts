// The bytes a data URL holds, as a Blob of its media type.

export function dataUrlToBlob(src: string): Blob | null {
  const match = /^data:([^;,]*)((?:;[^;,]*)*?)(;base64)?,/.exec(src);
  if (!match) return null;
  const type = match[1] || 'application/octet-stream';
  const body = src.slice(match[0].length);
  try {
    if (match[3]) return new Blob([base64Bytes(body)], { type });
    return new Blob([decodeURIComponent(body)], { type });
  } catch {
    return null;
  }
}

// Engines that have Uint8Array.fromBase64 decode natively, several times
// faster than atob and a copy loop over a screenshot's megabytes.
const fromBase64 = (Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }).fromBase64?.bind(Uint8Array);

export function base64Bytes(text: string): Uint8Array<ArrayBuffer> {
  if (fromBase64) return fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const toBase64 = (Uint8Array.prototype as unknown as { toBase64?: () => string }).toBase64;

export function bytesToBase64(bytes: Uint8Array): string {
  if (toBase64) return toBase64.call(bytes);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}
