import { test } from 'node:test';
import assert from 'node:assert/strict';
import { resolveObjectURL } from 'node:buffer';

import { AssetUrls } from '../../../editor/web/canvas/asset_urls';
import { LARGE_SOURCE_MIN, LargeSources } from '../../../editor/web/host/large_sources';
import type { AssetRecord } from '../../../editor/web/host/types';

const shot = `data:image/png;base64,${'iVBORw0KGgo+/A'.repeat(LARGE_SOURCE_MIN / 8)}`;
const small = 'data:image/png;base64,AAAA';

test('large data URLs cross as short stand-ins and come back whole, alone or inside other text', () => {
  const sources = new LargeSources();
  const sent = JSON.stringify({ assets: [{ props: { src: shot, name: 'x'.repeat(LARGE_SOURCE_MIN) } }], small }, sources.replacer);
  assert.ok(sent.length < 2 * LARGE_SOURCE_MIN, 'only the data URL is replaced');
  const ref = (JSON.parse(sent) as { assets: { props: { src: string } }[] }).assets[0]!.props.src;
  assert.match(ref, /^data:image\/png;penvas-source=[a-z0-9]+-1,$/);
  assert.ok(sent.includes(small), 'small sources go as they are');
  assert.equal(JSON.stringify([shot], sources.replacer), `["${ref}"]`, 'one stand-in per source');

  const answer = JSON.stringify({ ok: { src: ref, svg: `<image href="${ref}"/><image href="${ref}"/>` } });
  const back = sources.parse(answer) as { ok: { src: string; svg: string } };
  assert.equal(back.ok.src, shot);
  assert.equal(back.ok.svg, `<image href="${shot}"/><image href="${shot}"/>`);
  assert.deepEqual(sources.parse('{"ok":[1,"a"]}'), { ok: [1, 'a'] });
});

test('a stand-in is only ever read by the table that made it', () => {
  const one = new LargeSources();
  const other = new LargeSources();
  const ref = (JSON.parse(JSON.stringify({ src: shot }, one.replacer)) as { src: string }).src;
  // Text that merely looks like a stand-in, or names one this table never made, stays as it is.
  const forged = ref.replace(/-1,$/, '-7,');
  assert.equal((one.parse(JSON.stringify({ a: forged })) as { a: string }).a, forged);
  assert.equal((other.parse(JSON.stringify({ a: ref })) as { a: string }).a, ref);
  assert.equal((one.parse(JSON.stringify({ a: ref })) as { a: string }).a, shot);
  assert.equal(one.urlFor(small), null, 'sources it does not hold get no shared address');
});

// A replaced screenshot stays in the document as text; its bytes go.
test('a released source lets go of its address, and whoever shows it again gets a live one', () => {
  const sources = new LargeSources();
  const ref = (JSON.parse(JSON.stringify({ src: shot }, sources.replacer)) as { src: string }).src;
  const asset = { id: 'asset:a', typeName: 'asset', type: 'image', props: { src: shot } } as unknown as AssetRecord;
  const canvas = new AssetUrls(() => [asset], undefined, (src) => sources.urlFor(src));
  const first = canvas.urlFor('asset:a');
  assert.ok(first !== null && resolveObjectURL(first) !== undefined);

  sources.release(shot);
  assert.equal(resolveObjectURL(first), undefined, 'the address and its bytes are gone');
  assert.equal((sources.parse(JSON.stringify({ src: ref })) as { src: string }).src, shot, 'the core\'s stand-in still reads');
  const again = canvas.urlFor('asset:a');
  assert.ok(again !== null && again !== first && resolveObjectURL(again) !== undefined);
  sources.release(small);
  sources.release(`${shot}x`);
  assert.equal(sources.urlFor(shot), again, 'releasing what it never made changes nothing');
});
