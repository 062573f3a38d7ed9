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

// A new page with two solid 100 × 100 boxes at (100, 100) and (300, 300),
// the camera at the origin and the select tool current.
export async function openWithTwoBoxes(session, [first, second]) {
  const page = await session.browser.context.newPage();
  await page.goto(`${session.server.url}/index.html`);
  await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
  await page.evaluate(([a, b]) => {
    const editor = window.__markleafTest.state.editor.value;
    editor.createShapes([
      { id: a, type: 'geo', x: 100, y: 100, props: { w: 100, h: 100, fill: 'solid' } },
      { id: b, type: 'geo', x: 300, y: 300, props: { w: 100, h: 100, fill: 'solid' } },
    ]);
    editor.call('setCamera', { camera: { x: 0, y: 0, z: 1 } });
    editor.call('setCurrentTool', { id: 'select' });
  }, [first, second]);
  return page;
}
