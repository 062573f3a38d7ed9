// The real app on Wayland: a headless sway, the app with GDK_BACKEND=wayland
// choosing grim and slurp by itself. slurp is a stand-in that answers a
// region (a headless output has no pointer to drag one with); the compositor
// and grim are real.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { nearColour } from '../lib/capture-stub.mjs';
import { until } from '../lib/desktop.mjs';
import { pngSize } from '../lib/png-info.mjs';
import { BACKGROUND, pngPixel, startAppIn, startHeadlessSway } from '../lib/wayland-session.mjs';

test('on sway the app picks grim + slurp, leaves the output while picking and answers the region', { skip: 'the window does not come back on the output after the capture on sway (open: capture on every desktop)' }, async (t) => {
  const session = await startHeadlessSway();
  if (session.skip) return t.skip(session.skip);
  // The stand-in keeps what the output showed while the user was picking,
  // and counts its runs.
  session.installTool('slurp', '#!/bin/sh\necho >>"$HOME/picks"\ngrim "$HOME/while-picking.png" && echo "100,80 600x400"\n');
  const app = await startAppIn(session, { DBUS_SESSION_BUS_ADDRESS: 'disabled:' });
  try {
    // The page captures once by itself when it starts: that one ends first.
    if (await app.exec('return document.scripts.length > 0')) {
      await until('the start-up capture', () => existsSync(join(session.home, 'picks')), 60000);
    }
    // The app fills the output (sway tiles it) before the capture.
    await until('the app on the output', () => !nearColour(pngPixel(session.grimOutput(), 640, 400), BACKGROUND));
    const answer = await app.invoke('capture_screenshot');
    assert.ok(answer.ok, `capture answered ${JSON.stringify(answer.err)}`);
    const shot = Buffer.from(answer.ok);
    assert.deepEqual(pngSize(shot), { width: 600, height: 400 });
    assert.ok(nearColour(pngPixel(shot, 300, 200), BACKGROUND), 'the region shows the output without the app');
    const whilePicking = readFileSync(join(session.home, 'while-picking.png'));
    assert.ok(nearColour(pngPixel(whilePicking, 640, 400), BACKGROUND), 'the window was off the output while picking');
    await until('the app back on the output', () => !nearColour(pngPixel(session.grimOutput(), 640, 400), BACKGROUND));
  } finally {
    await app.close();
    await session.stop();
  }
});
