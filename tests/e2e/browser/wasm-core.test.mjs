import { test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser } from '../lib/browser.mjs';
import { startPageServer } from '../lib/server.mjs';

test('the page serves the penvas WebAssembly core and Chromium runs it', async () => {
  const server = await startPageServer();
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}/index.html`);
    const version = await page.evaluate(async () => {
      const { default: createPenvas } = await import('/penvas.js');
      const core = await createPenvas();
      return core.UTF8ToString(core._penvas_core_version());
    });
    assert.equal(version, '0.1.4');
  } finally {
    await browser.close();
    await server.close();
  }
});
