import { test } from 'node:test';
import assert from 'node:assert/strict';

import { isNewerVersion } from '../../../page/update/newer-than';

test('an announced version is newer than 0.1.4 only by its first three numeric parts', () => {
  const cases: [string, boolean][] = [
    ['0.1.5', true],
    ['0.2', true],
    ['1.0.0', true],
    ['1.x.0', true], // decided by the first part before the bad one is reached
    ['0.10.0', true], // numbers, not text
    ['0.1.4', false],
    ['0.1.3', false],
    ['0.0.9', false],
    ['0.1.4.9', false], // a fourth part is ignored
    ['0.1.5-beta', false], // the third part has no value
    ['v0.2.0', false],
    ['', false],
    ['0..5', false], // the empty middle part is 0, so 0.0.5
  ];
  for (const [candidate, newer] of cases) {
    assert.equal(isNewerVersion(candidate, '0.1.4'), newer, candidate);
  }
});
