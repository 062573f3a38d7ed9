// Random inputs at the page's own parsers: the header reader that sizes an
// image before it is decoded, and the config file reader. Seeded, so a failure
// names the seed and case that replays it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { declaredImageSize } from '../../../page/import/image-header';
import { loadConfigFile } from '../../../page/settings/config-file';
import { createPageState } from '../../../page/state/page-state';

// mulberry32: small, fast and the same on every run for a seed.
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const SEED = 20261217;
const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52];
const JPEG_HEAD = [0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xff, 0xc0];
const GIF_HEAD = [0x47, 0x49, 0x46, 0x38, 0x39, 0x61];

test('the image header reader gives a positive whole size or nothing for any bytes', () => {
  const next = random(SEED);
  const byte = () => Math.floor(next() * 256);
  for (let n = 0; n < 20000; n++) {
    const start = [PNG_HEAD, JPEG_HEAD, GIF_HEAD, []][n % 4]!;
    const length = Math.floor(next() * 64);
    const bytes = new Uint8Array([...start.slice(0, Math.floor(next() * (start.length + 1))), ...Array.from({ length }, byte)]);
    // Flip a few bytes of the known start, as a damaged file would.
    for (let flips = Math.floor(next() * 3); flips > 0; flips--) bytes[Math.floor(next() * bytes.length)] = byte();
    let size: { w: number; h: number } | null;
    try {
      size = declaredImageSize(bytes);
    } catch (error) {
      assert.fail(`seed ${SEED}, case ${n}: threw ${String(error)} for ${Array.from(bytes).join(',')}`);
    }
    if (size === null) continue;
    for (const side of [size.w, size.h]) {
      assert.ok(Number.isInteger(side) && side > 0 && side <= 0xffffffff, `seed ${SEED}, case ${n}: size ${JSON.stringify(size)}`);
    }
  }
});

test('a header declaring 100000 x 100000 pixels is read as such before any pixel is decoded', () => {
  const head = new Uint8Array([...PNG_HEAD, 0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0]);
  assert.deepEqual(declaredImageSize(head), { w: 100000, h: 100000 });
});

test('any config file text either sets text fields or reports the problem, never half of each', async () => {
  const next = random(SEED);
  const pieces = ['{', '}', '[', ']', '"outputFolder"', '"imgSrcPrefix"', ':', ',', '"~/x"', '1e999', 'null', 'true',
                  '\uFEFF', '\\u0000', '"', ' ', '\n', '{"outputFolder":', '"\ud800"', '__proto__', '"constructor"'];
  for (let n = 0; n < 2000; n++) {
    let text = '';
    for (let parts = Math.floor(next() * 12); parts > 0; parts--) text += pieces[Math.floor(next() * pieces.length)];
    (globalThis as { window?: unknown }).window = { __SHELL_INTERNALS__: { invoke: async () => text } };
    const store = { getItem: () => null, setItem: () => undefined };
    const state = createPageState(true, store, { format: 'png', outputFolder: 'old', imgSrcPrefix: 'old/', configFile: '/c.json' });
    await loadConfigFile(state);
    const failed = (state.status.value ?? '').startsWith('Could not read config: ');
    const why = `seed ${SEED}, case ${n}: ${JSON.stringify(text)}`;
    assert.equal(typeof state.outputFolder.value, 'string', why);
    assert.equal(typeof state.imgSrcPrefix.value, 'string', why);
    if (failed) assert.deepEqual([state.outputFolder.value, state.imgSrcPrefix.value], ['old', 'old/'], why);
  }
});
