import assert from 'node:assert/strict';
import { test } from 'node:test';

import { zoomText } from '../../../editor/web/ui/components/panels';

test('the zoom read-out is the zoom in whole percent, rounded down', () => {
  const cases: [number, string][] = [
    [1, '100%'],
    [0.339, '33%'],
    // 0.29 × 100 is 28.999… in floating point.
    [0.29, '29%'],
    [1.525, '152%'],
    [8, '800%'],
  ];
  for (const [zoom, text] of cases) assert.equal(zoomText(zoom), text, String(zoom));
});
