import { test } from 'node:test';
import assert from 'node:assert/strict';

import type { ExportFormat } from '../../../page/settings/export-format';
import { createPageState, primaryLabel } from '../../../page/state/page-state';
import { formatDimensions } from '../../../page/toolbar/right-group';

test('the primary button saves only in desktop mode with a folder that is not blank', () => {
  const cases: [boolean, string, ExportFormat, string][] = [
    [true, '~/shots', 'jpeg', 'Save JPEG'],
    [true, '   ', 'png', 'Download PNG'],
    [true, '', 'webp', 'Download WEBP'],
    [false, '~/shots', 'webp', 'Download WEBP'],
  ];
  for (const [desktop, outputFolder, format, label] of cases) {
    const state = createPageState(desktop, null, { format, outputFolder, imgSrcPrefix: '', configFile: '' });
    assert.equal(primaryLabel(state), label);
  }
});

test('dimensions use the locale digit grouping', () => {
  assert.equal(formatDimensions({ w: 1234, h: 567 }, 'en-US'), '1,234 × 567 px');
  assert.equal(formatDimensions({ w: 12000, h: 1001 }, 'de-DE'), '12.000 × 1.001 px');
});
