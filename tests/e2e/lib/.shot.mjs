// scratch: screenshot of the page with a pasted screenshot and a stroke
import { launchBrowser } from './browser.mjs';
import { buildPageVariant } from './page-build.mjs';
import { startPageServer } from './server.mjs';
const variant = buildPageVariant({ MARKLEAF_TEST_HOOKS: '1' });
const server = await startPageServer({}, { dir: variant.dir });
const browser = await launchBrowser();
const page = await browser.context.newPage();
await page.setViewportSize({ width: 1400, height: 900 });
await page.goto(`${server.url}/index.html`);
await page.waitForFunction(() => window.__markleafTest?.state.editorMounted.value === true);
await page.evaluate(() => {
  const editor = window.__markleafTest.state.editor.value;
  const shapes = [];
  editor.createShapes([
    { type: 'geo', x: 100, y: 120, props: { w: 200, h: 120, color: 'red', geo: 'rectangle' } },
    { type: 'geo', x: 350, y: 120, props: { w: 200, h: 120, color: 'blue', geo: 'ellipse', dash: 'dashed' } },
    { type: 'geo', x: 600, y: 120, props: { w: 200, h: 190, color: 'green', geo: 'star', fill: 'semi' } },
    { type: 'geo', x: 100, y: 350, props: { w: 300, h: 180, color: 'violet', geo: 'cloud', fill: 'pattern' } },
    { type: 'geo', x: 450, y: 350, props: { w: 200, h: 200, color: 'orange', geo: 'heart', dash: 'dotted' } },
  ]);
});
await page.waitForTimeout(800);
await page.screenshot({ path: process.argv[2] ?? '/tmp/shots/page.png' });
await browser.close(); await server.close(); variant.remove();
