// Reads what the export tests check in encoded images without a decoder:
// PNG chunks (size, density, CRC) and a JPEG's frame size.
import { crc32 } from 'node:zlib';

export function pngChunks(bytes) {
  const buffer = Buffer.from(bytes);
  const chunks = [];
  for (let at = 8; at < buffer.length; ) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    const crc = buffer.readUInt32BE(at + 8 + length);
    chunks.push({ type, data, crc, crcOk: crc32(buffer.subarray(at + 4, at + 8 + length)) >>> 0 === crc });
    at += 12 + length;
  }
  return chunks;
}

export function pngSize(bytes) {
  const ihdr = pngChunks(bytes).find((c) => c.type === 'IHDR');
  return { width: ihdr.data.readUInt32BE(0), height: ihdr.data.readUInt32BE(4) };
}

export function jpegSize(bytes) {
  const buffer = Buffer.from(bytes);
  for (let at = 2; at < buffer.length; ) {
    if (buffer[at] !== 0xff) throw new Error('not a JPEG marker');
    const marker = buffer[at + 1];
    const length = buffer.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) {
      return { height: buffer.readUInt16BE(at + 5), width: buffer.readUInt16BE(at + 7) };
    }
    at += 2 + length;
  }
  throw new Error('no JPEG frame header');
}
