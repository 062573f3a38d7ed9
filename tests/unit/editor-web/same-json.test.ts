import { test } from 'node:test';
import assert from 'node:assert/strict';

import { sameJson } from '../../../editor/web/canvas/same_json';

test('sameJson compares JSON values deeply, whatever the order of keys', () => {
  const cases: [unknown, unknown, boolean][] = [
    [{ a: 1, b: [1, { c: 'x' }] }, { b: [1, { c: 'x' }], a: 1 }, true],
    [{ a: 1, b: [1, { c: 'x' }] }, { a: 1, b: [1, { c: 'y' }] }, false],
    [{ a: 1 }, { a: 1, b: null }, false],
    [{ a: null }, { b: null }, false],
    [[1, 2], [2, 1], false],
    [[], {}, false],
    [{ start: { x: 0, y: 0 } }, { start: { x: 0, y: 1e-9 } }, false],
    [null, null, true],
    [0, '0', false],
  ];
  for (const [a, b, same] of cases) assert.equal(sameJson(a, b), same, JSON.stringify([a, b]));
});
