// Where a window paste's picture comes from: the event's image file, else
// in the desktop app the shell's clipboard read when the event carries
// nothing to read; text goes on to the editor.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pasteSource, type PasteData } from '../../../page/import/paste-source.js';

const file = { name: 'shot.png' } as unknown as File;
const item = (kind: string, type: string, withFile = true) => ({ kind, type, getAsFile: () => (withFile ? file : null) });
const data = (items: ReturnType<typeof item>[], types: string[] = items.map((i) => i.type)): PasteData => ({ items, types });

test('a paste takes the image file, falls back to the shell when it carries nothing to read, and leaves text alone', () => {
  const cases: [string, PasteData, string, string][] = [
    // what, data, desktop, browser
    ['an image file', data([item('file', 'image/png')]), 'file', 'file'],
    ['an image item without its file', data([item('file', 'image/png', false)]), 'shell', 'none'],
    ['nothing at all (another program’s picture in the desktop app)', data([], []), 'shell', 'none'],
    ['text', data([item('string', 'text/plain')]), 'none', 'none'],
    ['shapes copied in the editor', data([item('string', 'text/html'), item('string', 'text/plain')]), 'none', 'none'],
    ['text named only in the types', data([], ['text/plain']), 'none', 'none'],
    ['a file that is no image', data([item('file', 'application/pdf')]), 'shell', 'none'],
  ];
  for (const [what, input, desktop, browser] of cases) {
    assert.equal(pasteSource(true, input).kind, desktop, `desktop: ${what}`);
    assert.equal(pasteSource(false, input).kind, browser, `browser: ${what}`);
  }
  const taken = pasteSource(true, data([item('string', 'text/plain'), item('file', 'image/jpeg')]));
  assert.deepEqual(taken, { kind: 'file', file }, 'the image wins over text beside it');
});
