// The high-resolution prompt, the Image saved dialog and the toast, opened
// through the test build's handle (the import and export flows that open
// them in use are not part of this page frame).
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { testPageSession } from '../lib/page-session.mjs';

const session = testPageSession();

async function openPage({ clock = false } = {}) {
  const page = await session.browser.context.newPage();
  if (clock) await page.clock.install();
  await page.goto(`${session.server.url}/index.html`);
  await page.locator('.sa-toolbar').waitFor();
  return page;
}

// Opens the prompt and keeps its answer in window.__answers.
const ask = (page, w, h) =>
  page.evaluate(
    ([w, h]) => {
      window.__answers ??= [];
      void window.__markleafTest.askHalve(w, h).then((answer) => window.__answers.push(answer));
    },
    [w, h],
  );
const answers = (page) => page.evaluate(() => window.__answers ?? []);

test('one Escape closes Image saved and answers keep to the prompt stacked on it', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => window.__markleafTest.showImageSaved('annotated-2025-03-07-09-05-01.jpg'));
    const saved = page.getByRole('dialog', { name: 'Image saved' });
    assert.ok(await saved.getByRole('button', { name: 'Done' }).evaluate((b) => b === document.activeElement));
    await ask(page, 3024, 1964);
    const prompt = page.getByRole('dialog', { name: 'High-res screenshot' });
    assert.equal(
      await prompt.locator('p').first().textContent(),
      'This screenshot is 3024 × 1964px.',
    );
    assert.ok(await prompt.getByRole('button', { name: 'Scale down 2×' }).evaluate((b) => b === document.activeElement));
    assert.equal(await prompt.getByRole('button', { name: 'Close' }).count(), 0);
    // The prompt is on top, 12 % of the window height from the top.
    const onTop = await page.evaluate(() => document.elementFromPoint(600, 150)?.closest('[role=dialog]')?.getAttribute('aria-label'));
    assert.equal(onTop, 'High-res screenshot');
    assert.equal(Math.round((await prompt.boundingBox()).y), 96);

    await page.keyboard.press('Escape');
    await page.getByRole('dialog').first().waitFor({ state: 'detached' });
    assert.deepEqual(await answers(page), ['keep']);
  } finally {
    await page.close();
  }
});

test('the prompt answers halve to Enter and its button, keep to the backdrop, and only once', async () => {
  const page = await openPage();
  try {
    const prompt = page.getByRole('dialog', { name: 'High-res screenshot' });
    await ask(page, 1000, 1001);
    await page.keyboard.press('Enter');
    await prompt.waitFor({ state: 'detached' });

    await ask(page, 1000, 1001);
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Enter');
    await prompt.waitFor({ state: 'detached' });

    await ask(page, 1000, 1001);
    await prompt.getByRole('button', { name: 'Keep original' }).click();
    await prompt.waitFor({ state: 'detached' });

    await ask(page, 1000, 1001);
    await prompt.locator('p').first().click();
    assert.equal(await prompt.count(), 1);
    await page.mouse.click(5, 790);
    await prompt.waitFor({ state: 'detached' });
    // A newer question replaces a pending one; only the newer is answered.
    await ask(page, 10, 2000);
    await ask(page, 20, 3000);
    assert.match(await prompt.locator('strong').textContent(), /^20 × 3000px$/);
    await prompt.getByRole('button', { name: 'Scale down 2×' }).click();
    await prompt.waitFor({ state: 'detached' });
    assert.deepEqual(await answers(page), ['halve', 'halve', 'keep', 'keep', 'halve']);
  } finally {
    await page.close();
  }
});

test('Image saved shows the snippet from the current prefix, copies it, and closes by Done, ×, backdrop', async () => {
  const page = await openPage({ clock: true });
  try {
    await session.browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.url });
    await page.evaluate(() => localStorage.setItem('sa.imgSrcPrefix', '/img/posts/'));
    await page.reload();
    const saved = page.getByRole('dialog', { name: 'Image saved' });
    await page.evaluate(() => window.__markleafTest.showImageSaved('annotated-2025-03-07-09-05-01.jpg'));
    const snippet = '<img src="/img/posts/annotated-2025-03-07-09-05-01.jpg" />';
    assert.equal(await saved.locator('.sa-snippet-code').textContent(), snippet);
    assert.equal(await saved.getByRole('button', { name: 'Quit app' }).count(), 0);

    const copy = saved.locator('.sa-snippet-row button');
    await copy.click();
    await page.waitForFunction(() => document.querySelector('.sa-snippet-row button').textContent === 'Copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), snippet);
    await page.clock.runFor(1000);
    await copy.click();
    await page.clock.runFor(1000);
    assert.equal(await copy.textContent(), 'Copied');
    await page.clock.runFor(700);
    assert.equal(await copy.textContent(), 'Copy');

    await saved.getByRole('button', { name: 'Done' }).click();
    await saved.waitFor({ state: 'detached' });
    await page.evaluate(() => window.__markleafTest.showImageSaved('a.png'));
    await saved.getByRole('button', { name: 'Close' }).click();
    await saved.waitFor({ state: 'detached' });
    await page.evaluate(() => window.__markleafTest.showImageSaved('a.png'));
    await page.mouse.click(5, 5);
    await saved.waitFor({ state: 'detached' });
  } finally {
    await page.close();
  }
});

test('a second toast within 2500 ms shows its text for a full 2500 ms, never catching the pointer', async () => {
  const page = await openPage({ clock: true });
  try {
    const toast = page.locator('.sa-toast');
    await page.evaluate(() => window.__markleafTest.showToast('Saved a.jpg'));
    assert.equal(await page.getByRole('status').textContent(), 'Saved a.jpg');
    assert.equal(await toast.evaluate((t) => getComputedStyle(t).pointerEvents), 'none');
    await page.clock.runFor(2000);
    await page.evaluate(() => window.__markleafTest.showToast('Copied to clipboard'));
    await page.clock.runFor(2000);
    assert.equal(await toast.textContent(), 'Copied to clipboard');
    // The installed clock keeps running in real time too, hence the margins.
    await page.clock.runFor(300);
    assert.equal(await toast.count(), 1);
    await page.clock.runFor(400);
    await toast.waitFor({ state: 'detached' });
  } finally {
    await page.close();
  }
});

test('preview mode disables the import buttons with their hints; dimensions show grouped with a tooltip', async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => {
      const { state } = window.__markleafTest;
      state.editing.value = false;
      state.dimensions.value = { w: 1234, h: 567 };
    });
    const paste = page.getByRole('button', { name: 'Paste screenshot' });
    assert.equal(await paste.isDisabled(), true);
    assert.equal(await paste.getAttribute('title'), 'Switch to edit mode to paste');
    for (const name of ['Download JPEG', 'Copy to Clipboard', 'Edit drawing']) {
      assert.equal(await page.getByRole('button', { name }).isEnabled(), true, name);
    }
    const dims = page.locator('.sa-dims');
    assert.equal(await dims.textContent(), '1,234 × 567 px');
    assert.equal(await dims.getAttribute('title'), 'Screenshot dimensions');
    await page.evaluate(() => (window.__markleafTest.state.dimensions.value = null));
    await dims.waitFor({ state: 'detached' });
  } finally {
    await page.close();
  }
});

test('Tab and Shift+Tab stay inside the top dialog, and closing gives the focus back', async () => {
  const page = await openPage();
  try {
    await page.waitForFunction(() => window.__markleafTest.state.editorMounted.value === true);
    const opener = page.getByRole('button', { name: 'Settings' });
    await opener.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Settings' });
    await dialog.waitFor();
    const insideDialog = () => page.evaluate(() => document.activeElement?.closest('[role="dialog"]')?.getAttribute('aria-label') ?? null);
    for (const key of [...Array(12).fill('Tab'), ...Array(12).fill('Shift+Tab')]) {
      await page.keyboard.press(key);
      assert.equal(await insideDialog(), 'Settings', `after ${key}`);
    }
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.textContent), 'Settings');

    // Opened by no control (an import's question): the canvas gets the keys back.
    await page.evaluate(() => document.activeElement?.blur());
    await ask(page, 100, 2000);
    await page.getByRole('dialog', { name: 'High-res screenshot' }).waitFor();
    await page.keyboard.press('Tab');
    assert.equal(await insideDialog(), 'High-res screenshot');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement?.classList.contains('penvas-canvas'));
  } finally {
    await page.close();
  }
});
