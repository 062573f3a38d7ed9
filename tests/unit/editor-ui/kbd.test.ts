import assert from 'node:assert/strict';
import { test } from 'node:test';

import { isTypingEvent, matchesKbd, parseKbd, type KeyLike } from '../../../editor/web/ui/keys/kbd';
import { inlineToolCount, splitTools } from '../../../editor/web/ui/toolbar/overflow';

const key = (k: string, code: string, mods: Partial<KeyLike> = {}): KeyLike => ({
  key: k,
  code,
  shiftKey: false,
  altKey: false,
  ctrlKey: false,
  metaKey: false,
  ...mods,
});

test('shortcut texts match the key events they name, and only those', () => {
  const ctrl = { ctrlKey: true };
  const cases: [string, KeyLike, boolean][] = [
    ['d, b, x', key('b', 'KeyB'), true],
    ['d, b, x', key('B', 'KeyB', { shiftKey: true }), false],
    ['shift+d', key('D', 'KeyD', { shiftKey: true }), true],
    ['$z', key('z', 'KeyZ', ctrl), true],
    ['$z', key('z', 'KeyZ', { metaKey: true }), true],
    ['$z', key('Z', 'KeyZ', { ctrlKey: true, shiftKey: true }), false],
    ['$!z', key('Z', 'KeyZ', { ctrlKey: true, shiftKey: true }), true],
    ['$?v', key('v', 'KeyV', { ctrlKey: true, altKey: true }), true],
    ['$!?v', key('V', 'KeyV', { ctrlKey: true, altKey: true, shiftKey: true }), true],
    ['!z', key('Z', 'KeyZ', { shiftKey: true }), true],
    ['cmd+shift+z', key('Z', 'KeyZ', { metaKey: true, shiftKey: true }), true],
    ['⌘+⇧+z', key('Z', 'KeyZ', { metaKey: true, shiftKey: true }), true],
    ['control+option+a', key('a', 'KeyA', { ctrlKey: true, altKey: true }), true],
    ['⌫, del', key('Backspace', 'Backspace'), true],
    ['⌫, del', key('Delete', 'Delete'), true],
    ['esc', key('Escape', 'Escape'), true],
    ['alt+left', key('ArrowLeft', 'ArrowLeft', { altKey: true }), true],
    // Shifted characters count as the key they are typed on.
    ['shift+.', key('>', 'Period', { shiftKey: true }), true],
    ['shift+,', key('<', 'Comma', { shiftKey: true }), true],
    ['shift+0', key(')', 'Digit0', { shiftKey: true }), true],
    ['$?/', key('/', 'Slash', { ctrlKey: true, altKey: true }), true],
    ['$=, =', key('+', 'Equal', { shiftKey: true }), false],
    // A literal comma written as an empty alternative after the comma.
    ['shift+,', key(',', 'Comma'), false],
    [',', key(',', 'Comma'), true],
    ['z, shift+z', key('Z', 'KeyZ', { shiftKey: true }), true],
    // German layout: z and y swap places; the printed letter wins.
    ['$z', key('z', 'KeyY', ctrl), true],
    ['$z', key('y', 'KeyZ', ctrl), false],
    // Characters outside ASCII fall back to the physical key.
    ['[', key('ü', 'BracketLeft'), true],
    ['-', key('ß', 'Minus'), true],
    ['alt+A', key('å', 'KeyA', { altKey: true }), true],
    ['$z', key('я', 'KeyZ', ctrl), true],
    ['$z', key('Dead', 'KeyZ', ctrl), true],
  ];
  for (const [kbd, event, expected] of cases) {
    assert.equal(matchesKbd(event, parseKbd(kbd)), expected, `${kbd} vs ${JSON.stringify(event)}`);
  }
  assert.throws(() => parseKbd('hyper+z'), /unknown modifier/);
});

test('key events from text fields and composition are typing, not shortcuts', () => {
  const el = (tagName: string, extra: object = {}) => ({ target: { tagName, ...extra }, isComposing: false, keyCode: 0 });
  assert.equal(isTypingEvent(el('DIV') as never), false);
  assert.equal(isTypingEvent(el('BUTTON') as never), false);
  assert.equal(isTypingEvent(el('INPUT', { type: 'text' }) as never), true);
  assert.equal(isTypingEvent(el('INPUT', { type: 'range' }) as never), false);
  assert.equal(isTypingEvent(el('TEXTAREA') as never), true);
  assert.equal(isTypingEvent(el('SELECT') as never), true);
  assert.equal(isTypingEvent(el('DIV', { isContentEditable: true }) as never), true);
  assert.equal(isTypingEvent({ target: { tagName: 'DIV' }, isComposing: true, keyCode: 0 } as never), true);
  assert.equal(isTypingEvent({ target: { tagName: 'DIV' }, isComposing: false, keyCode: 229 } as never), true);
});

test('the tool bar fits 4 tools at 320 px and 8 at 470 px, keeping the current one inline', () => {
  assert.equal(inlineToolCount(200), 4);
  assert.equal(inlineToolCount(320), 4);
  assert.equal(inlineToolCount(390), 6);
  assert.equal(inlineToolCount(470), 8);
  assert.equal(inlineToolCount(2000), 8);
  const tools = ['select', 'hand', 'draw', 'eraser', 'arrow', 'text', 'note'];
  assert.deepEqual(splitTools(tools, 4, (t) => t === 'hand'), {
    inline: ['select', 'hand', 'draw', 'eraser'],
    overflow: ['arrow', 'text', 'note'],
  });
  assert.deepEqual(splitTools(tools, 4, (t) => t === 'text'), {
    inline: ['select', 'hand', 'draw', 'text'],
    overflow: ['eraser', 'arrow', 'note'],
  });
  assert.deepEqual(splitTools(tools.slice(0, 3), 4, () => false).overflow, []);
});
