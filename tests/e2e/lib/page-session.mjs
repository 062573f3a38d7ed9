// One test build of the page, a server for it and a browser, started before
// a test file's tests and torn down after them. Read `browser` and `server`
// inside tests (they exist once the file's `before` has run).
import { after, before } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { buildPageVariant } from './page-build.mjs';
import { startPageServer } from './server.mjs';

export function testPageSession(env = { MARKLEAF_TEST_HOOKS: '1' }) {
  const session = { variant: null, server: null, browser: null };
  before(async () => {
    session.variant = buildPageVariant(env);
    session.server = await startPageServer({}, { dir: session.variant.dir });
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
    session.variant?.remove();
  });
  return session;
}

// A page point in the viewport's pixels, through the editor's camera.
export function pageToViewport(page, point) {
  return page.evaluate((point) => {
    const camera = window.__markleafTest.editor().call('getCamera');
    const box = document.querySelector('.penvas-canvas').getBoundingClientRect();
    return { x: box.left + (point.x + camera.x) * camera.z, y: box.top + (point.y + camera.y) * camera.z };
  }, point);
}
