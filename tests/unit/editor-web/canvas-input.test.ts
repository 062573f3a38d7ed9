import { test } from 'node:test';
import assert from 'node:assert/strict';

import { wheelRecord } from '../../../editor/web/canvas/input';
import { TouchPinch } from '../../../editor/web/canvas/touch_pinch';
import { richTextToHtml } from '../../../editor/web/canvas/rich_text';
import { FONT_FACES, FONT_URLS, fontFaceCss } from '../../../editor/web/host/fonts';

const wheel = (over: Partial<WheelEvent>) =>
  wheelRecord({ deltaX: 0, deltaY: 0, deltaMode: 0, shiftKey: false, altKey: false, ctrlKey: false, metaKey: false, clientX: 10, clientY: 20, ...over });

test('wheel events carry the browser deltas in pixels with the modifiers', () => {
  const cases: [Partial<WheelEvent>, { x: number; y: number; z: number } | null][] = [
    [{ deltaY: 30 }, { x: 0, y: 30, z: 0 }],
    [{ deltaX: -5, deltaY: 2 }, { x: -5, y: 2, z: 0 }],
    // Lines are 16 pixels.
    [{ deltaY: 3, deltaMode: 1 }, { x: 0, y: 48, z: 0 }],
    [{}, null],
  ];
  for (const [event, delta] of cases) {
    const record = wheel(event);
    assert.deepEqual(record === null ? null : record.delta, delta, JSON.stringify(event));
  }
  assert.deepEqual(wheel({ deltaY: 1, metaKey: true })?.ctrlKey, true, 'meta counts as the accelerator');
});

test('rich text becomes editable markup with marks, empty paragraphs holding a line', () => {
  const html = richTextToHtml({
    type: 'doc',
    content: [
      { type: 'paragraph', content: [{ type: 'text', text: 'a<b' }, { type: 'text', text: 'bold', marks: [{ type: 'bold' }, { type: 'italic' }] }] },
      { type: 'paragraph' },
      { type: 'bulletList', content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'x', marks: [{ type: 'link', attrs: { href: 'https://e.x/"q' } }] }] }] }] },
      { type: 'paragraph', content: [{ type: 'text', text: 'one' }, { type: 'hardBreak' }, { type: 'text', text: 'two' }] },
    ],
  });
  assert.equal(
    html,
    '<p dir="auto">a&lt;b<em><strong>bold</strong></em></p><p dir="auto"><br></p>' +
      '<ul><li><p dir="auto"><a href="https://e.x/&quot;q">x</a></p></li></ul><p dir="auto">one<br>two</p>',
  );
  assert.equal(richTextToHtml({ type: 'doc', content: [] }), '<p dir="auto"><br></p>');
});

test('sixteen font faces, one file each, under the keys texts name', () => {
  assert.equal(FONT_FACES.length, 16);
  assert.equal(new Set(Object.values(FONT_URLS)).size, 16);
  assert.equal(FONT_URLS.penvas_mono_italic_bold, 'assets/fonts/penvas_mono_italic_bold.woff2');
  const css = fontFaceCss();
  assert.match(css, /font-family:"penvas_draw";font-style:italic;font-weight:700;font-display:block;src:url\("assets\/fonts\/penvas_draw_italic_bold.woff2"\)/);
});

test('two fingers pan first, then zoom once they spread, and end when one lifts', () => {
  const sent: { name: string; point: { x: number; y: number; z: number }; delta: { x: number; y: number } }[] = [];
  const pinch = new TouchPinch((e) => sent.push(e as never));
  const touch = (pointerId: number, clientX: number, clientY: number) => ({ pointerType: 'touch', pointerId, clientX, clientY }) as PointerEvent;
  assert.equal(pinch.down(touch(1, 100, 100)), false, 'one finger is a plain pointer');
  assert.equal(pinch.down(touch(2, 200, 100)), true);
  // The centre moves 20 px with the distance kept: a pan at the start zoom.
  pinch.move(touch(1, 120, 100));
  pinch.move(touch(2, 220, 100));
  // Spreading by 100 px more zooms by the distance ratio.
  pinch.move(touch(2, 320, 100));
  pinch.up(touch(1, 120, 100));
  assert.deepEqual(
    sent.map((e) => [e.name, e.point.z, e.delta.x]),
    [
      ['pinch_start', 1, 0],
      ['pinch', 1, 10],
      ['pinch', 1, 10],
      ['pinch', 2, 50],
      ['pinch_end', 2, 0],
    ],
  );
  assert.equal(pinch.pinching, false);
});
