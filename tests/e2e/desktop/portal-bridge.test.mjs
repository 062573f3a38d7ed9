// The capture command through the desktop's screenshot portal, as the page
// calls it: the real app on X11 with no capture tool on PATH and a stand-in
// portal on a private session bus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, startApp } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';
import { startPortalStandIn, startPrivateBus } from '../lib/portal-bus.mjs';

const NOTHING_TO_CAPTURE_WITH =
  "Failed to launch screencapture: Install xdg-desktop-portal and your desktop's portal back end, or one of: " +
  'gnome-screenshot, spectacle, grim and slurp, maim';

// An X11 session whose PATH finds the WebDriver and no capture tool.
function toollessX11(home, extra) {
  const bin = join(home, 'bin');
  mkdirSync(bin);
  const driver = execFileSync('sh', ['-c', 'command -v WebKitWebDriver'], { encoding: 'utf8' }).trim();
  symlinkSync(driver, join(bin, 'WebKitWebDriver'));
  return { MARKLEAF_CAPTURE_COMMAND: '', PATH: bin, XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: '', XDG_RUNTIME_DIR: '', ...extra };
}

test('with no tool on X11 the portal answers the capture: its picture, a cancel, its failure', async () => {
  const home = makeHome();
  const tmp = join(home, 'tmp');
  mkdirSync(tmp);
  const bus = await startPrivateBus(home);
  const state = join(home, 'portal');
  mkdirSync(state);
  const png = makePng(64, 32, (x) => (x < 32 ? [200, 40, 40] : [40, 40, 200]));
  writeFileSync(join(state, 'shot.png'), png);
  const portal = await startPortalStandIn(bus.address, state, 'png');
  const app = await startApp(home, toollessX11(home, { DBUS_SESSION_BUS_ADDRESS: bus.address, TMPDIR: tmp }));
  try {
    const id = await app.windowId();
    assert.deepEqual(await app.invoke('capture_screenshot'), { ok: [...png] });
    // (The page's own capture at start may have asked the portal too.)
    const ours = portal.calls().find((call) => call.parent_window === `x11:${Number(id).toString(16)}`);
    assert.ok(ours, 'the window on screen is named as the parent');
    assert.equal(ours.options.interactive, true);
    assert.match(ours.options.handle_token, /^markleaf\d+_\d+$/);
    await app.windowId();

    portal.setMode('cancel');
    assert.deepEqual(await app.invoke('capture_screenshot'), { err: 'cancelled' });
    portal.setMode('fail');
    assert.deepEqual(await app.invoke('capture_screenshot'), {
      err: 'The screenshot portal failed: the desktop could not take the screenshot (response 2)',
    });
    assert.ok(await app.windowId(), 'the window is back after every answer');
    // The portal's picture is the user's; our temp dir holds nothing.
    const pictures = portal.calls().filter((call) => call.mode === 'png').length;
    assert.equal(readdirSync(join(state, 'pictures')).length, pictures);
    assert.deepEqual(readdirSync(tmp), []);
  } finally {
    await app.close();
    await portal.stop();
    await bus.stop();
  }
});

test('with neither portal nor tool the capture names what to install and the window stays', async () => {
  const home = makeHome();
  const app = await startApp(home, toollessX11(home, { DBUS_SESSION_BUS_ADDRESS: 'disabled:' }));
  try {
    await app.windowId();
    assert.deepEqual(await app.invoke('capture_screenshot'), { err: NOTHING_TO_CAPTURE_WITH });
    assert.ok(await app.windowId());
  } finally {
    await app.close();
  }
});
