// Names and messages are cut in the middle to a readable length, never
// through a character, and short ones are left as they are.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { MESSAGE_LIMIT, NAME_LIMIT, readableMessage, shortName } from '../../../page/errors.js';
import { openFailed } from '../../../page/import/launch-requests.js';

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

test('a long file name is cut in its middle in messages, keeping both ends and the reason', () => {
  const name = `start-${'x'.repeat(100_000)}-end.png`;
  const message = openFailed(name, 'File name too long (os error 36)');
  assert.match(message, /^Could not open start-x+…x+-end\.png: File name too long \(os error 36\)$/);
  assert.equal(Array.from(shortName(name)).length, NAME_LIMIT);
  assert.equal(openFailed('shot.png', 'gone'), 'Could not open shot.png: gone');

  const emoji = '👆'.repeat(1000);
  assert.doesNotMatch(shortName(emoji), LONE_SURROGATE);
  assert.doesNotMatch(shortName(`a${emoji}`), LONE_SURROGATE);
});

test('the status line cuts every overlong word, then the whole, and leaves short messages alone', () => {
  const cases: [string, (shown: string) => void][] = [
    ['No image found in the clipboard.', (shown) => assert.equal(shown, 'No image found in the clipboard.')],
    [`Saved to /tmp/markleaf-desktop-NtsxvW/shots/annotated-2026-12-17-16-29-15.jpg`, (shown) => {
      assert.equal(shown, 'Saved to /tmp/markleaf-desktop-NtsxvW/shots/annotated-2026-12-17-16-29-15.jpg');
    }],
    [`Could not save to folder: /home/ann/${'d'.repeat(100_000)}: File name too long (os error 36)`, (shown) => {
      assert.match(shown, /^Could not save to folder: \/home\/ann\/d+…d+: File name too long \(os error 36\)$/);
    }],
    [`Could not read config: ${'word '.repeat(50_000)}`, (shown) => {
      assert.ok(Array.from(shown).length <= MESSAGE_LIMIT);
      assert.match(shown, /^Could not read config: word .*…/);
    }],
  ];
  for (const [message, check] of cases) check(readableMessage(message));
});
