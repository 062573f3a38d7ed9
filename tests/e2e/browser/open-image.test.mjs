// "Open image…" in browser mode: the picked file is imported like a paste,
// and a file that is no image is refused by name.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { readyEditor, waitForFrameWidth } from '../lib/import-helpers.mjs';
import { testPageSession } from '../lib/page-session.mjs';
import { makePng } from '../lib/png-make.mjs';

const session = testPageSession();

test('Open image… frames the chosen file and shows its dimensions; a non-image is refused by name', async () => {
  const page = await session.browser.context.newPage();
  await page.goto(`${session.server.url}/index.html`);
  await readyEditor(page);
  try {
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Open image…' }).click(),
    ]);
    await chooser.setFiles({ name: 'shot.png', mimeType: 'image/png', buffer: makePng(320, 200, () => [10, 120, 200]) });
    await waitForFrameWidth(page, 320);
    assert.equal((await page.locator('.sa-dims').textContent()).trim(), '320 × 200 px');

    const [again] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Open image…' }).click(),
    ]);
    await again.setFiles({ name: 'notes.png', mimeType: 'image/png', buffer: Buffer.from('not really a picture') });
    await page.locator('.sa-status', { hasText: 'Could not open notes.png: not a PNG, JPEG, WebP, GIF or BMP image' }).waitFor();
    assert.equal((await page.locator('.sa-dims').textContent()).trim(), '320 × 200 px', 'the picture stays');
  } finally {
    await page.close();
  }
});
