// The media type of a file opened by name, read from its first bytes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { imageTypeOf } from '../../../page/import/image-type.js';

const bytes = (...parts: (string | number[])[]) =>
  Uint8Array.from(parts.flatMap((part) => (typeof part === 'string' ? Array.from(part, (c) => c.charCodeAt(0)) : part)));
const padded = (head: Uint8Array) => Uint8Array.from([...head, ...new Array(32).fill(0)]);

test('image files are known by their signatures, anything else is not an image', () => {
  const cases: [string, Uint8Array, string | null][] = [
    ['png', padded(bytes([0x89], 'PNG\r\n', [0x1a], '\n')), 'image/png'],
    ['jpeg', padded(bytes([0xff, 0xd8, 0xff, 0xe0])), 'image/jpeg'],
    ['gif', padded(bytes('GIF89a')), 'image/gif'],
    ['webp', padded(bytes('RIFF', [0, 0, 0, 0], 'WEBP')), 'image/webp'],
    ['bmp', padded(bytes('BM')), 'image/bmp'],
    ['riff that is not webp', padded(bytes('RIFF', [0, 0, 0, 0], 'WAVE')), null],
    ['png cut inside its signature', bytes([0x89], 'PNG'), null],
    ['text starting with BM', bytes('BM'), null],
    ['text', bytes('hello, world\n'), null],
    ['empty', new Uint8Array(0), null],
  ];
  for (const [what, input, type] of cases) assert.equal(imageTypeOf(input), type, what);
});
