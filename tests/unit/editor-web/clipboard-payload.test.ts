import { test } from 'node:test';
import assert from 'node:assert/strict';

import { compressToBase64, decompressFromBase64 } from '../../../editor/web/clipboard/lz_string';
import { clipboardEntries, contentFromHtml } from '../../../editor/web/clipboard/payload';
import type { Content } from '../../../editor/web/generated/core_api';

test('the compression round-trips any text, and its empty stream is the scheme’s', () => {
  const samples = [
    '',
    'a',
    'Hello, world',
    'Grüße, 日本語 and 👆👈 (surrogate pairs)',
    'abababababababababababababababababab'.repeat(50),
    JSON.stringify({ shapes: [{ id: 'shape:x', props: { richText: { text: 'ünïcödé' } } }] }),
  ];
  // Every unit from 0 to 0xFFFF once, lone surrogates included.
  samples.push(Array.from({ length: 0x10000 }, (_, i) => String.fromCharCode(i)).join(''));
  for (const text of samples) {
    const packed = compressToBase64(text);
    assert.match(packed, /^[A-Za-z0-9+/]*=*$/);
    assert.equal(packed.length % 4, 0);
    assert.equal(decompressFromBase64(packed), text, text.slice(0, 30));
  }
  assert.equal(compressToBase64(''), 'Q===');
  assert.ok(compressToBase64('x'.repeat(10_000)).length < 300, 'repetition compresses');
});

test('what is not a stream of the scheme gives nothing and never throws', () => {
  for (const garbage of ['', '!!!!', 'garbage text', '////////////////', 'AAAA', '====']) {
    const out = decompressFromBase64(garbage);
    assert.ok(out === null || typeof out === 'string');
  }
  assert.equal(decompressFromBase64(''), null);
});

const content = {
  schema: { schemaVersion: 2, sequences: {} },
  shapes: [{ id: 'shape:a', typeName: 'shape', type: 'geo', props: { w: 10 } }],
  rootShapeIds: ['shape:a'],
  bindings: [],
  assets: [{ id: 'asset:1', typeName: 'asset', type: 'image', props: { src: 'data:image/png;base64,AAAA' }, meta: {} }],
  users: [],
} as unknown as Content;

test('copied content travels in the wrapped envelope, its assets outside the compressed part', () => {
  const entries = clipboardEntries(content, '');
  assert.equal(entries.text, ' ', 'shapes without text still put a space on the clipboard');
  assert.match(entries.html, /^<div data-penvas>\{"type":"application\/penvas","kind":"content","version":3,"data":\{"assets":\[/);
  assert.deepEqual(contentFromHtml(entries.html), { ...content });
  assert.equal(clipboardEntries(content, 'a b').text, 'a b');

  // As a clipboard may hand it back: with a header, escaped, or compressed whole.
  const inner = entries.html.slice('<div data-penvas>'.length, -'</div>'.length);
  const escaped = inner.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
  for (const html of [
    `<meta charset="utf-8">${entries.html}`,
    `<div data-penvas="">${escaped}</div>`,
    `<div data-penvas>${compressToBase64(inner)}</div>`,
  ]) {
    assert.deepEqual(contentFromHtml(html), { ...content }, html.slice(0, 40));
  }
});

test('older payloads read as their version has it; anything else gives no content', () => {
  const v2 = { type: 'application/penvas', kind: 'content', version: 2, data: content };
  assert.deepEqual(contentFromHtml(`<div data-penvas>${JSON.stringify(v2)}</div>`), { ...content });
  const v1 = { ...v2, version: 1 };
  assert.deepEqual(contentFromHtml(`<div data-penvas>${JSON.stringify(v1)}</div>`), { ...content });

  const wrap = (value: unknown) => `<div data-penvas>${typeof value === 'string' ? value : JSON.stringify(value)}</div>`;
  for (const html of [
    '<p>plain html</p>',
    wrap('not json at all'),
    wrap({ ...v2, type: 'application/other' }),
    wrap({ ...v2, data: 'text' }),
    wrap({ type: 'application/penvas', kind: 'content', version: 3, data: { assets: [], otherCompressed: 'garbage!' } }),
    wrap({ type: 'application/penvas', kind: 'content', version: 3, data: { assets: [] } }),
    '<div data-penvas>{"type":"application/penvas"',
  ]) {
    assert.equal(contentFromHtml(html), null, html);
  }
});
