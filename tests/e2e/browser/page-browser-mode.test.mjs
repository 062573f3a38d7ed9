// The shipped page in a plain browser: no shell, no site address.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser } from '../lib/browser.mjs';
import { startPageServer } from '../lib/server.mjs';

let server;
let browser;

before(async () => {
  server = await startPageServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(storage = {}) {
  const page = await browser.context.newPage();
  await page.goto(`${server.url}/index.html`);
  await page.evaluate((entries) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  await page.reload();
  await page.locator('.sa-toolbar').waitFor();
  return page;
}

const storedSettings = (page) =>
  page.evaluate(() => Object.fromEntries(['sa.format', 'sa.outputFolder', 'sa.imgSrcPrefix', 'sa.configFile'].map((k) => [k, localStorage.getItem(k)])));

test('the toolbar holds, in order, paste and open, the browser hint, export buttons, and settings and info', async () => {
  const page = await openPage({ 'sa.outputFolder': '~/shots', 'sa.format': 'png' });
  try {
    const buttons = await page.locator('.sa-toolbar button').evaluateAll((all) =>
      all.map((b) => ({ text: b.textContent, name: b.getAttribute('aria-label'), title: b.getAttribute('title'), disabled: b.disabled })),
    );
    assert.deepEqual(buttons, [
      { text: 'Paste screenshot', name: null, title: null, disabled: false },
      { text: 'Open image…', name: null, title: null, disabled: false },
      { text: 'Download PNG', name: null, title: null, disabled: false },
      { text: 'Copy to Clipboard', name: null, title: null, disabled: false },
      { text: 'Preview', name: null, title: null, disabled: false },
      { text: '', name: 'Settings', title: 'Settings', disabled: false },
      { text: 'Info', name: null, title: null, disabled: false },
    ]);
    assert.equal(await page.locator('.sa-hint').textContent(), 'or press Ctrl/⌘ + V');
    assert.deepEqual(await page.locator('.sa-hint kbd').allTextContents(), ['Ctrl', '⌘', 'V']);
    // Status and dimensions are absent until something sets them.
    assert.equal(await page.locator('.sa-status, .sa-dims, .sa-toast, .sa-update-banner').count(), 0);
    assert.equal(await page.getByRole('status').textContent(), '');
    assert.equal(await page.locator('.sa-canvas').count(), 1);
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.sa-button')).textTransform), 'uppercase');
  } finally {
    await page.close();
  }
});

test('settings and about open from the toolbar and close by Escape, backdrop, × and Close', async () => {
  const page = await openPage();
  try {
    const settingsButton = page.getByRole('button', { name: 'Settings', exact: true });
    const settings = page.getByRole('dialog', { name: 'Settings' });
    const about = page.getByRole('dialog', { name: 'About this tool' });
    assert.equal(await settingsButton.getAttribute('aria-haspopup'), 'dialog');

    await settingsButton.click();
    assert.equal(await settingsButton.getAttribute('aria-expanded'), 'true');
    assert.equal(await settings.getAttribute('aria-modal'), 'true');
    // A click inside the box leaves it open; the backdrop closes it.
    await settings.getByText('Export format', { exact: true }).first().click();
    assert.equal(await settings.count(), 1);
    await page.mouse.click(5, 5);
    assert.equal(await settings.count(), 0);
    assert.equal(await settingsButton.getAttribute('aria-expanded'), 'false');

    await settingsButton.click();
    await settings.getByRole('button', { name: 'Close', exact: true }).last().click();
    assert.equal(await settings.count(), 0);

    // One Escape closes every open dialog.
    await settingsButton.click();
    // The backdrop covers the toolbar, so the second dialog is opened directly.
    await page.locator('.sa-group--right').getByRole('button', { name: 'Info' }).dispatchEvent('click');
    assert.equal(await page.getByRole('dialog').count(), 2);
    await page.keyboard.press('Escape');
    assert.equal(await page.getByRole('dialog').count(), 0);

    await page.getByRole('button', { name: 'Info' }).click();
    assert.deepEqual(await about.locator('p, li, h2, h3, .sa-about-version').allTextContents(), [
      'Markleaf',
      'v0.1.4',
      'A quick, minimal screenshot annotation tool for Linux.',
      'How it works',
      'Add the screenshot',
      'Make annotations',
      'Download the result',
      'Image dimensions are preserved.',
      'Privacy',
      'All data processing happens locally on your machine. Nothing is uploaded or sent to any server — your screenshots never leave your app.',
      'Nothing is stored either — pasting another screenshot or reloading the app will clear everything.',
      'Credits',
      'Built with penvas.',
    ]);
    assert.equal(await about.locator('.sa-about-version').innerText(), 'V0.1.4');
    await about.getByRole('button', { name: 'Close' }).click();
    assert.equal(await about.count(), 0);
  } finally {
    await page.close();
  }
});

test('settings are kept per keystroke and survive a reload; a stored "gif" becomes jpeg', async () => {
  const page = await openPage({ 'sa.format': 'gif' });
  try {
    assert.equal((await storedSettings(page))['sa.format'], 'jpeg');
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Settings' });
    const format = dialog.getByRole('group', { name: 'Export format' });
    assert.deepEqual(await format.getByRole('button').allTextContents(), ['JPEG', 'PNG', 'WEBP']);
    assert.equal(await format.getByRole('button', { name: 'JPEG' }).getAttribute('aria-pressed'), 'true');

    // No pickers and no reload in a browser, even with a config path.
    assert.equal(await dialog.getByRole('button', { name: /Choose|Reload config/ }).count(), 0);
    const folder = dialog.getByRole('textbox', { name: 'Output folder' });
    assert.equal(await folder.getAttribute('placeholder'), '~/Pictures/screenshots');
    for (const attribute of ['spellcheck', 'autocorrect', 'autocapitalize']) {
      assert.match(await folder.getAttribute(attribute), /^(false|off)$/);
    }
    await folder.pressSequentially(' ~/x ');
    assert.equal((await storedSettings(page))['sa.outputFolder'], ' ~/x ');
    await dialog.getByRole('textbox', { name: 'Image src prefix' }).fill('/img/posts/');
    await dialog.getByRole('textbox', { name: 'Config file' }).fill('/c.json');
    await format.getByRole('button', { name: 'WEBP' }).click();
    assert.equal(await dialog.getByRole('button', { name: 'Reload config' }).count(), 0);
    // Browser mode downloads, whatever the folder.
    assert.equal(await page.locator('.sa-button--primary').textContent(), 'Download WEBP');

    await page.reload();
    assert.deepEqual(await storedSettings(page), {
      'sa.format': 'webp',
      'sa.outputFolder': ' ~/x ',
      'sa.imgSrcPrefix': '/img/posts/',
      'sa.configFile': '/c.json',
    });
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    assert.equal(await page.getByRole('textbox', { name: 'Output folder' }).inputValue(), ' ~/x ');
    assert.equal(await page.getByRole('button', { name: 'WEBP', exact: true }).getAttribute('aria-pressed'), 'true');
    // The config path never loads in a browser, so nothing is reported.
    assert.equal(await page.locator('.sa-status').count(), 0);
  } finally {
    await page.close();
  }
});

test('the page keeps working when local storage throws', async () => {
  const page = await browser.context.newPage();
  try {
    await page.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(`${server.url}/index.html`);
    assert.equal(await page.locator('.sa-button--primary').textContent(), 'Download JPEG');
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    await page.getByRole('button', { name: 'PNG' }).click();
    assert.equal(await page.locator('.sa-button--primary').textContent(), 'Download PNG');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the page loads no remote resource: fonts come from its own origin', async () => {
  const page = await browser.context.newPage();
  try {
    const urls = [];
    page.on('request', (request) => urls.push(request.url()));
    await page.goto(`${server.url}/index.html`);
    await page.evaluate(() => document.fonts.ready);
    const families = await page.evaluate(async () => {
      await document.fonts.load('700 12px "Space Mono"');
      return [...document.fonts].filter((f) => f.status === 'loaded').map((f) => `${f.family} ${f.weight}`);
    });
    assert.ok(families.includes('"Space Mono" 700') || families.includes('Space Mono 700'), families.join());
    assert.deepEqual(urls.filter((url) => !url.startsWith(server.url)), []);
    assert.ok(urls.some((url) => url.endsWith('.woff2')));
  } finally {
    await page.close();
  }
});

test('at 800 × 600 the toolbar wraps without overlaps, the canvas shrinks, and a tall dialog scrolls inside', async () => {
  const page = await openPage({ 'sa.configFile': '/c.json' });
  try {
    await page.setViewportSize({ width: 800, height: 600 });
    const boxes = await page.evaluate(() => {
      const items = [...document.querySelectorAll('.sa-toolbar button, .sa-toolbar .sa-hint')];
      return items.map((el) => el.getBoundingClientRect().toJSON());
    });
    for (let i = 0; i < boxes.length; i += 1) {
      for (let j = i + 1; j < boxes.length; j += 1) {
        const [a, b] = [boxes[i], boxes[j]];
        const overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        assert.equal(overlap, false, `toolbar items ${i} and ${j} overlap`);
      }
    }
    const layout = await page.evaluate(() => {
      const toolbar = document.querySelector('.sa-toolbar').getBoundingClientRect();
      const canvas = document.querySelector('.sa-canvas').getBoundingClientRect();
      return { toolbarBottom: toolbar.bottom, canvasTop: canvas.top, canvasBottom: canvas.bottom, page: document.documentElement.scrollHeight };
    });
    assert.ok(layout.canvasTop >= layout.toolbarBottom);
    assert.ok(layout.canvasBottom <= 600 && layout.page <= 600, JSON.stringify(layout));

    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    const box = await page.getByRole('dialog', { name: 'Settings' }).evaluate((d) => ({
      bottom: d.getBoundingClientRect().bottom,
      scrolls: d.scrollHeight > d.clientHeight && getComputedStyle(d).overflowY === 'auto',
    }));
    assert.ok(box.bottom <= 600 && box.scrolls, JSON.stringify(box));
  } finally {
    await page.close();
  }
});
