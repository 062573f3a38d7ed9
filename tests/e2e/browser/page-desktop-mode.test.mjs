// Desktop-mode logic in Chromium: a fake shell bridge is injected before
// the page's scripts, as the real shell does, and a loopback "maker's site"
// answers the update check of a page built with that site's address.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser } from '../lib/browser.mjs';
import { buildPageVariant } from '../lib/page-build.mjs';
import { pageDir, startPageServer } from '../lib/server.mjs';

const MANIFEST = '/markleaf-version.json';
const cors = { 'access-control-allow-origin': '*' };

let site;
let siteRoutes;
let variant;
let server;
let browser;

before(async () => {
  siteRoutes = {};
  site = await startPageServer(siteRoutes);
  variant = buildPageVariant({ MARKLEAF_SITE_URL: site.url, MARKLEAF_TEST_HOOKS: '1' });
  server = await startPageServer({}, { dir: variant.dir });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await site?.close();
  variant?.remove();
});

function answerManifest(route) {
  siteRoutes[MANIFEST] = { headers: cors, ...route };
}

// `shell.files` maps paths to texts for read_text_file; `shell.picks` lists
// the open panel's answers in order ({ok: value} or {fail: text}).
async function openPage({ storage = {}, shell = null, clock = false } = {}) {
  const page = await browser.context.newPage();
  await page.addInitScript(
    ({ storage, shell }) => {
      if (sessionStorage.getItem('seeded') === null) {
        localStorage.clear();
        for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
        sessionStorage.setItem('seeded', '1');
      }
      // Every status text shown, even one a later step clears again.
      window.__statusSeen = [];
      new MutationObserver(() => {
        const text = document.querySelector('.sa-status')?.textContent;
        if (text && window.__statusSeen.at(-1) !== text) window.__statusSeen.push(text);
      }).observe(document, { subtree: true, childList: true, characterData: true });
      if (!shell) return;
      window.__shellCalls = [];
      const picks = [...(shell.picks ?? [])];
      window.__SHELL_INTERNALS__ = {
        invoke: async (cmd, args) => {
          window.__shellCalls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
          if (cmd === 'read_text_file') {
            const text = shell.files?.[args.path];
            if (text === undefined) throw 'Could not read file: No such file or directory (os error 2)';
            return text;
          }
          // The automatic capture at the first mount: the user cancels it.
          if (cmd === 'capture_screenshot') throw 'cancelled';
          if (cmd === 'plugin:dialog|open') {
            const pick = picks.shift() ?? { ok: null };
            if ('fail' in pick) throw pick.fail;
            return pick.ok;
          }
          throw `unexpected command ${cmd}`;
        },
      };
    },
    { storage, shell },
  );
  if (clock) await page.clock.install();
  await page.goto(`${server.url}/index.html`);
  await page.locator('.sa-toolbar').waitFor();
  return page;
}

const shellCalls = (page) => page.evaluate(() => window.__shellCalls);
const reads = async (page) => (await shellCalls(page)).filter((c) => c.cmd === 'read_text_file').map((c) => c.args.path);
const settled = (page) => page.evaluate(() => new Promise((ok) => setTimeout(ok, 50)));
const status = (page) => page.locator('.sa-status').textContent();

async function openSettings(page) {
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  return page.getByRole('dialog', { name: 'Settings' });
}

test('desktop toolbar: capture button, desktop hint, Save only with a folder that is not blank', async () => {
  answerManifest({ body: '{"version":"0.1.4"}' });
  for (const [folder, label] of [['~/shots', 'Save JPEG'], ['   ', 'Download JPEG']]) {
    const page = await openPage({ storage: { 'sa.outputFolder': folder }, shell: {} });
    try {
      const capture = page.getByRole('button', { name: 'Capture screenshot' });
      assert.equal(await capture.getAttribute('title'), 'Hide the app and capture a region of the screen');
      assert.equal(await capture.isEnabled(), true);
      assert.deepEqual(await page.locator('.sa-row button').allTextContents(), ['Capture screenshot', 'Paste screenshot']);
      assert.equal(await page.locator('.sa-hint').textContent(), 'capture, or paste with Ctrl + V');
      assert.equal(await page.locator('.sa-button--primary').textContent(), label);
      await page.evaluate(() => (window.__markleafTest.state.editing.value = false));
      assert.equal(await capture.isDisabled(), true);
      assert.equal(await capture.getAttribute('title'), 'Switch to edit mode to capture');
    } finally {
      await page.close();
    }
  }
});

test('a stored config path loads at start, exactly as stored, and sets the text values only', async () => {
  const cases = [
    ['{"outputFolder":"~/blog/img","imgSrcPrefix":"/img/posts/"}', ['~/blog/img', '/img/posts/'], null],
    ['{"outputFolder":3,"other":"x"}', ['old', 'old/'], null],
    ['{"outputFolder":', ['old', 'old/'], /^Could not read config: .*JSON/],
    [undefined, ['old', 'old/'], /^Could not read config: Could not read file: No such file or directory \(os error 2\)$/],
  ];
  for (const [text, [folder, prefix], message] of cases) {
    const files = text === undefined ? {} : { ' ~/cfg.json ': text };
    const storage = { 'sa.configFile': ' ~/cfg.json ', 'sa.outputFolder': 'old', 'sa.imgSrcPrefix': 'old/' };
    const page = await openPage({ storage, shell: { files } });
    try {
      // The load comes once the editor has mounted and its capture begun.
      await page.waitForFunction(() => window.__shellCalls.some((c) => c.cmd === 'read_text_file'));
      await settled(page);
      assert.deepEqual(await reads(page), [' ~/cfg.json ']);
      const calls = (await shellCalls(page)).map((c) => c.cmd);
      assert.ok(calls.indexOf('capture_screenshot') < calls.indexOf('read_text_file'), 'capture first');
      const stored = await page.evaluate(() => [localStorage.getItem('sa.outputFolder'), localStorage.getItem('sa.imgSrcPrefix')]);
      assert.deepEqual(stored, [folder, prefix], text);
      // The capture's start cleared the status line before the load, so a
      // config error stays on show.
      if (message) assert.match(await status(page), message);
      else assert.deepEqual(await page.evaluate(() => window.__statusSeen), []);
      const dialog = await openSettings(page);
      assert.equal(await dialog.getByRole('textbox', { name: 'Output folder' }).inputValue(), folder);
    } finally {
      await page.close();
    }
  }
});

test('with no stored path the first character loads once; later edits wait for "Reload config"', async () => {
  const page = await openPage({ shell: { files: { '/c.json': '{"outputFolder":"/from/config"}' } } });
  try {
    const dialog = await openSettings(page);
    assert.equal(await dialog.getByRole('button', { name: 'Reload config' }).count(), 0);
    await dialog.getByRole('textbox', { name: 'Config file' }).pressSequentially('/c.json');
    await settled(page);
    assert.deepEqual(await reads(page), ['/']);
    assert.match(await status(page), /^Could not read config: Could not read file: /);
    assert.equal(await dialog.getByRole('textbox', { name: 'Output folder' }).inputValue(), '');

    await dialog.getByRole('button', { name: 'Reload config' }).click();
    await settled(page);
    assert.deepEqual(await reads(page), ['/', '/c.json']);
    assert.equal(await dialog.getByRole('textbox', { name: 'Output folder' }).inputValue(), '/from/config');
    // A success leaves the earlier message in place.
    assert.match(await status(page), /^Could not read config: /);
    assert.equal(await page.locator('.sa-button--primary').textContent(), 'Save JPEG');
  } finally {
    await page.close();
  }
});

test('the pickers send their options, take a chosen path, ignore a cancel and report a failure', async () => {
  const picks = [{ ok: '/home/u/Pictures' }, { ok: null }, { fail: 'dialog service unavailable' }, { ok: '/p/c.json' }, { ok: '/p/d.json' }];
  const files = { '/p/c.json': '{"imgSrcPrefix":"/c/"}', '/p/d.json': '{"imgSrcPrefix":"/d/"}' };
  const page = await openPage({ storage: { 'sa.outputFolder': '  ~/shots ' }, shell: { picks, files } });
  try {
    const dialog = await openSettings(page);
    const folder = dialog.getByRole('button', { name: 'Choose output folder' });
    assert.equal(await folder.getAttribute('title'), 'Choose folder…');
    await folder.click();
    await settled(page);
    assert.equal(await dialog.getByRole('textbox', { name: 'Output folder' }).inputValue(), '/home/u/Pictures');
    await folder.click();
    await settled(page);
    assert.equal(await dialog.getByRole('textbox', { name: 'Output folder' }).inputValue(), '/home/u/Pictures');
    await folder.click();
    await settled(page);
    assert.equal(await status(page), 'Could not open folder picker: dialog service unavailable');

    const file = dialog.getByRole('button', { name: 'Choose config file' });
    assert.equal(await file.getAttribute('title'), 'Choose file…');
    await file.click(); // the automatic load's first chance: loads c.json
    await settled(page);
    await file.click(); // a later pick only sets the path
    await settled(page);
    assert.equal(await dialog.getByRole('textbox', { name: 'Config file' }).inputValue(), '/p/d.json');
    assert.equal(await dialog.getByRole('textbox', { name: 'Image src prefix' }).inputValue(), '/c/');

    const opens = (await shellCalls(page)).filter((c) => c.cmd === 'plugin:dialog|open').map((c) => c.args.options);
    assert.deepEqual(opens[0], { multiple: false, directory: true, title: 'Choose output folder', defaultPath: '~/shots' });
    assert.deepEqual(opens[3], {
      multiple: false,
      title: 'Choose config file',
      filters: [{ name: 'JSON', extensions: ['json'] }],
    });
    assert.equal(opens[4].defaultPath, '/p/c.json');
    assert.deepEqual(await reads(page), ['/p/c.json']);
  } finally {
    await page.close();
  }
});

test('a newer version on the site shows the banner with its download link until dismissed', async () => {
  // An error status does not matter when the body names a version.
  answerManifest({ status: 500, body: '{"version":"0.2.0"}' });
  const page = await openPage({ shell: {} });
  try {
    const banner = page.locator('.sa-update-banner');
    await banner.waitFor();
    assert.equal(await banner.getAttribute('role'), 'status');
    assert.match(await banner.textContent(), /^Update available — v0\.2\.0Download×$/);
    const link = banner.getByRole('link', { name: 'Download' });
    assert.equal(await link.getAttribute('href'), `${site.url}/tools/markleaf/`);
    assert.equal(await link.getAttribute('target'), '_blank');
    assert.match(await link.getAttribute('rel'), /noreferrer/);
    await banner.getByRole('button', { name: 'Dismiss update notification' }).click();
    await banner.waitFor({ state: 'detached' });
  } finally {
    await page.close();
  }
});

test('no banner for a non-text version, an answer after 5 s, or in browser mode (which asks nothing)', async () => {
  const seen = () => site.requests.filter((p) => p === MANIFEST).length;
  const noBannerAfterAnswer = async (page, before) => {
    while (seen() === before) await new Promise((ok) => setTimeout(ok, 20));
    await new Promise((ok) => setTimeout(ok, 300));
    assert.equal(await page.locator('.sa-update-banner').count(), 0);
  };

  answerManifest({ body: '{"version":0.2}' });
  let before = seen();
  let page = await openPage({ shell: {} });
  await noBannerAfterAnswer(page, before);
  await page.close();

  // The fake clock passes 5 s while the site is still thinking. Running 5 s
  // of fake time drives every canvas frame in it, which can take a loaded
  // machine a second or more of real time: the site answers well after that.
  answerManifest({ body: '{"version":"0.2.0"}', delayMs: 4000 });
  before = seen();
  page = await openPage({ shell: {}, clock: true });
  while (seen() === before) await new Promise((ok) => setTimeout(ok, 20));
  await page.clock.runFor(5001);
  await new Promise((ok) => setTimeout(ok, 4400));
  assert.equal(await page.locator('.sa-update-banner').count(), 0);
  await page.close();

  // A slow answer within the time does show the banner.
  answerManifest({ body: '{"version":"0.2.0"}', delayMs: 800 });
  page = await openPage({ shell: {} });
  await page.locator('.sa-update-banner').waitFor();
  await page.close();

  before = seen();
  page = await openPage();
  await page.waitForLoadState('networkidle');
  assert.equal(seen(), before);
  assert.equal(await page.getByRole('button', { name: 'Capture screenshot' }).count(), 0);
  await page.close();
});

test('the default build, given no site address, makes no request even in desktop mode', async () => {
  const plain = await startPageServer({}, { dir: pageDir });
  const page = await browser.context.newPage();
  try {
    const urls = [];
    page.on('request', (request) => urls.push(request.url()));
    await page.addInitScript(() => {
      window.__SHELL_INTERNALS__ = { invoke: async () => null };
    });
    await page.goto(`${plain.url}/index.html`);
    await page.getByRole('button', { name: 'Capture screenshot' }).waitFor();
    await page.waitForLoadState('networkidle');
    assert.deepEqual(urls.filter((url) => !url.startsWith(plain.url) || url.includes('version')), []);
    assert.equal(plain.requests.includes(MANIFEST), false);
  } finally {
    await page.close();
    await plain.close();
  }
});
