// The window requests on Wayland, in a headless sway: a hidden toplevel is
// unmapped (the compositor lists no window), shown again it comes back, and
// the portal gets an xdg-foreign handle for it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';

import { startHeadlessSway } from '../lib/wayland-session.mjs';

const root = resolve(new URL('../../..', import.meta.url).pathname);
const binary = join(root, 'build/native/shell/platform/gtk/commands/tests/gtk_wayland_tests');

test('on sway hide unmaps the window, show brings it back, and the portal gets a handle', async (t) => {
  const session = await startHeadlessSway();
  if (session.skip) return t.skip(session.skip);
  try {
    const out = session.run([session.stage(binary)], { GDK_BACKEND: 'wayland' }).toString();
    assert.match(out, /\[  PASSED  \] 1 test/);
  } finally {
    await session.stop();
  }
});
