import { test } from 'node:test';
import assert from 'node:assert/strict';

import { previewPixelRatio } from '../../../page/preview/still-image';

test('the preview is drawn at twice the page resolution unless the screen cannot show that much', () => {
  const fullHd = { width: 1920, height: 1080, devicePixelRatio: 1 };
  const cases: [string, { w: number; h: number }, typeof fullHd, number][] = [
    ['small shot', { w: 400, h: 300 }, fullHd, 2],
    ['4K shot', { w: 3840, h: 2160 }, fullHd, 0.5],
    ['4K shot on a dense screen', { w: 3840, h: 2160 }, { width: 1920, height: 1080, devicePixelRatio: 2 }, 1],
    ['tall shot: its height decides', { w: 1000, h: 4320 }, fullHd, 0.25],
    ['no screen size known', { w: 400, h: 300 }, { width: 0, height: 0, devicePixelRatio: 1 }, 2],
  ];
  for (const [name, bounds, screen, ratio] of cases) {
    assert.equal(previewPixelRatio({ x: 0, y: 0, ...bounds }, screen), ratio, name);
  }
});
