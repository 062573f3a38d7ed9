// A paste's text and markup are bounded before they are laid out or parsed:
// beyond the bounds the paste is refused with its reason, and the plain text
// that came beside oversized markup is still pasted.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { MAX_PASTED_TEXT } from '../../../editor/web/clipboard/paste_limits';
import { pasteActions, textAction } from '../../../editor/web/clipboard/paste_items';

test('text past the bound is refused, up to it pasted', () => {
  assert.deepEqual(pasteActions([{ kind: 'text', text: 'x'.repeat(5_000_000) }]), [
    { kind: 'refused', reason: 'The text is too long to paste: 5,000,000 characters, at most 100,000.' },
  ]);
  assert.deepEqual(textAction('y'.repeat(MAX_PASTED_TEXT)), { kind: 'text', text: 'y'.repeat(MAX_PASTED_TEXT) });
  assert.equal(pasteActions([{ kind: 'url', text: `https://example.com/${'z'.repeat(MAX_PASTED_TEXT)}` }])[0]?.kind, 'refused');
});

test('markup of 400 000 nested elements is refused unparsed, and its plain text pastes instead', () => {
  const deep = '<div>'.repeat(400_000) + 'deep' + '</div>'.repeat(400_000);
  const actions = pasteActions([
    { kind: 'html', text: deep },
    { kind: 'text', text: 'deep' },
  ]);
  assert.deepEqual(actions, [
    { kind: 'refused', reason: 'The pasted markup is too large: 400,000 elements, at most 10,000.' },
    { kind: 'text', text: 'deep' },
  ]);
});
