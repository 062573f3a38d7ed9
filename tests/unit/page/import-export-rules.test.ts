// The arithmetic of the import layout and the export file name.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { exportFileName } from '../../../page/export/file-name.js';
import { halved, needsHalveQuestion, stampLayout } from '../../../page/import/layout.js';

test('the prompt asks only above 1000 px tall, and halves round up', () => {
  assert.deepEqual([1000, 1001, 900].map(needsHalveQuestion), [false, true, false]);
  assert.deepEqual([1001, 3025, 1965, 1000].map(halved), [501, 1513, 983, 500]);
});

test('stamps scale with the image within 0.5 and 12', () => {
  for (const [w, h, expected] of [
    [400, 300, { scale: 0.5, left: 412, gap: 6 }],
    [1600, 900, { scale: 2, left: 1648, gap: 24 }],
    [12000, 300, { scale: 12, left: 12288, gap: 144 }],
    [500, 20000, { scale: 12, left: 788, gap: 144 }],
    [1000, 200, { scale: 1.25, left: 1030, gap: 15 }],
  ] as const) {
    assert.deepEqual(stampLayout(w, h), expected, `${w} × ${h}`);
  }
});

test('file names carry the local time with two-digit fields and jpg for JPEG', () => {
  const date = new Date(2025, 2, 7, 9, 5, 1);
  assert.equal(exportFileName('jpeg', date), 'annotated-2025-03-07-09-05-01.jpg');
  assert.equal(exportFileName('png', new Date(2025, 11, 31, 23, 59, 59)), 'annotated-2025-12-31-23-59-59.png');
  assert.equal(exportFileName('webp', date), 'annotated-2025-03-07-09-05-01.webp');
});
