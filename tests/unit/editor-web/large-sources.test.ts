import { test } from 'node:test';
import assert from 'node:assert/strict';

import { LARGE_SOURCE_MIN, LargeSources } from '../../../editor/web/large_sources';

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
