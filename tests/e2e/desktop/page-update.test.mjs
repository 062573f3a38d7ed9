// The update notice in the real app. The page only asks when it was built
// with the maker's site address, and the app serves only the page compiled
// into it, so this test builds a second app whose page asks a loopback site.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { makeHome, screenshotWhenStill, startApp, until } from '../lib/desktop.mjs';
import { startPageServer } from '../lib/server.mjs';

const MANIFEST = '/markleaf-version.json';

let site;
let routes;
let variant;

before(async () => {
  routes = {};
  site = await startPageServer(routes);
  variant = buildAppVariant({ MARKLEAF_SITE_URL: site.url });
});

after(async () => {
  await site?.close();
  variant?.remove();
});

const manifestRequests = () => site.requests.filter((path) => path === MANIFEST).length;
// Every address the page loaded from outside its own origin.
const foreignLoads = (app) =>
  app.exec(
    'return performance.getEntriesByType("resource").map((e) => e.name).filter((url) => !url.startsWith("markleaf://"))',
  );
const banner = (app) =>
  app.exec(`const el = document.querySelector('.sa-update-banner');
    return el && { text: el.querySelector('span').textContent, href: el.querySelector('a').href,
      role: el.getAttribute('role'), target: el.querySelector('a').target };`);

test('a site build shows the banner for a newer version only', async () => {
  routes[MANIFEST] = { headers: { 'access-control-allow-origin': '*' }, body: '{"version":"0.2.0"}' };
  const app = await startApp(makeHome(), {}, { binary: variant.binary });
  try {
    assert.deepEqual(await until('the banner', () => banner(app)), {
      text: 'Update available — v0.2.0',
      href: `${site.url}/tools/markleaf/`,
      role: 'status',
      target: '_blank',
    });
    assert.equal(manifestRequests(), 1, 'one check per start');
    await app.whenPainted();
    await screenshotWhenStill(join(process.env.MARKLEAF_SCREENSHOT_DIR ?? app.home, 'page-update-banner.png'));
    assert.deepEqual(await foreignLoads(app), [`${site.url}${MANIFEST}`]);
    await app.click('button[aria-label="Dismiss update notification"]');
    assert.equal(await banner(app), null);

    // The same version as the app's: asked again on the next start, no banner.
    routes[MANIFEST].body = '{"version":"0.1.4"}';
    await app.reload();
    await until('the second answer to arrive', async () => (await foreignLoads(app)).length === 1);
    await app.execAsync('(done) => setTimeout(() => done(null), 200)');
    assert.equal(manifestRequests(), 2);
    assert.equal(await banner(app), null);
  } finally {
    await app.close();
  }
});

// With the site build's load showing in the same list, an empty list here
// means no request was made.
test('the default build asks nobody', async () => {
  const app = await startApp(makeHome());
  try {
    await app.execAsync('(done) => setTimeout(() => done(null), 500)');
    assert.deepEqual(await foreignLoads(app), []);
    assert.equal(await banner(app), null);
  } finally {
    await app.close();
  }
});
