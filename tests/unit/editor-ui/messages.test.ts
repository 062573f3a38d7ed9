import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createTranslator } from '../../../editor/web/ui/messages/messages';

test('a language table laid over English: its texts win, gaps stay English, unknown keys read as written', () => {
  const t = createTranslator({ 'tool.draw': 'Zeichnen', 'tool.hand': '' }, { 'tool.select': 'Auswahl' });
  assert.equal(t('tool.draw'), 'Zeichnen');
  assert.equal(t('tool.hand'), 'Hand', 'an empty text would leave a blank button');
  assert.equal(t('tool.select'), 'Auswahl', 'the host overrides come last');
  assert.equal(t('Clear all'), 'Clear all');
  assert.equal(
    t('toast.error.max-shapes.description', { pageName: 'Page 1', limit: 4000 }),
    "You've reached the maximum number of shapes allowed on Page 1 (4000). Please delete some shapes or move to a different page to continue.",
  );
  assert.equal(t('tool.draw', { unused: 1 }), 'Zeichnen');
});
