// The annotator page inside the real app: the desktop toolbar, and the
// settings with the config file read through the shell's read_text_file.
// One app serves every test; each page life starts from seeded local storage.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { BACKSPACE, makeHome, screenshotWhenStill, startApp, until } from '../lib/desktop.mjs';

const CONFIGS = {
  'good.json': '{"outputFolder":"~/blog/img","imgSrcPrefix":"/img/posts/","format":"png"}',
  'nontext.json': '{"outputFolder":3,"imgSrcPrefix":null}',
  'bad.json': '{"outputFolder":',
};

let home;
let app;

before(async () => {
  home = makeHome();
  for (const [name, text] of Object.entries(CONFIGS)) writeFileSync(join(home, name), text);
  app = await startApp(home);
});

after(async () => {
  await app?.close();
});

// A new page life with exactly these settings stored.
async function restartPage(storage) {
  await app.exec(
    'localStorage.clear(); for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value);',
    storage,
  );
  await app.reload();
}

// Waits until the page has done what its start-up or the last input set off:
// after a frame its effects have run, and a bridge call answered after the
// page's own (the shell answers in order) means the page's answer is in.
const settled = () =>
  app.execAsync(`(done) => requestAnimationFrame(() => setTimeout(() =>
    window.__SHELL_INTERNALS__.invoke('read_text_file', { path: '' }).catch(() => null)
      .then(() => setTimeout(() => done(null), 50)), 0))`);

const text = (css) => app.exec('return document.querySelector(arguments[0])?.textContent ?? null', css);
const stored = (key) => app.exec('return localStorage.getItem(arguments[0])', key);
const field = (name) => app.exec('return document.querySelector(`input[aria-label="${arguments[0]}"]`).value', name);
const openSettings = () => app.click('button[aria-label="Settings"]');
const SELECTOR = {
  folder: 'input[aria-label="Output folder"]',
  config: 'input[aria-label="Config file"]',
  primary: '.sa-button--primary',
  status: '.sa-status',
};
// The windows of the config file chooser on screen.
function chooserWindows() {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Choose config file$'], { encoding: 'utf8' })
      .trim()
      .split('\n');
  } catch {
    return [];
  }
}
const shot = async (name) => {
  await app.whenPainted();
  await screenshotWhenStill(join(process.env.MARKLEAF_SCREENSHOT_DIR ?? home, name));
};

test('desktop toolbar: capture button and Ctrl hint; "Save" with a folder typed in Settings, "Download" with one of only spaces', async () => {
  await restartPage({ 'sa.format': 'png' });
  const imports = await app.exec(
    'return [...document.querySelectorAll(".sa-row button")].map((b) => [b.textContent, b.disabled, b.title])',
  );
  assert.deepEqual(imports, [
    ['Capture screenshot', false, 'Hide the app and capture a region of the screen'],
    ['Paste screenshot', false, ''],
  ]);
  assert.equal(await text('.sa-hint'), 'capture, or paste with Ctrl + V');
  assert.equal(await text(SELECTOR.primary), 'Download PNG');

  // Typed into the real field: every keystroke is a setting at once.
  const label = (expected) => until(`"${expected}"`, async () => (await text(SELECTOR.primary)) === expected, 5000);
  await openSettings();
  await app.type(SELECTOR.folder, '~/shots');
  await label('Save PNG');
  await app.click('.sa-about-actions button');
  await shot('page-toolbar.png');

  await openSettings();
  await app.type(SELECTOR.folder, BACKSPACE.repeat('~/shots'.length) + '   ');
  await label('Download PNG');
  assert.equal(await stored('sa.outputFolder'), '   ', 'stored as typed, spaces included');
  await app.click('.sa-segment-btn:nth-child(3)');
  await label('Download WEBP');
  assert.equal(await stored('sa.format'), 'webp');
});

test('a stored config path is read through the shell at start; only its text values are taken', async () => {
  const parserMessage = await app.exec(`try { JSON.parse(arguments[0]); } catch (e) { return e.message; }`, CONFIGS['bad.json']);
  const cases = [
    ['~/good.json', ['~/blog/img', '/img/posts/'], null],
    ['~/nontext.json', ['old', 'old/'], null],
    ['~/bad.json', ['old', 'old/'], `Could not read config: ${parserMessage}`],
    ['~/missing.json', ['old', 'old/'], 'Could not read config: Could not read file: No such file or directory (os error 2)'],
  ];
  for (const [path, [folder, prefix], message] of cases) {
    await restartPage({ 'sa.configFile': path, 'sa.outputFolder': 'old', 'sa.imgSrcPrefix': 'old/' });
    await settled();
    assert.deepEqual([await stored('sa.outputFolder'), await stored('sa.imgSrcPrefix')], [folder, prefix], path);
    assert.equal(await text(SELECTOR.status), message, path);
    assert.equal(await stored('sa.format'), 'jpeg', 'the file cannot set the format');
    await openSettings();
    assert.deepEqual([await field('Output folder'), await field('Image src prefix')], [folder, prefix], path);
  }
  await shot('page-settings-config-error.png');
});

test('with no stored path the first keystroke loads once, later edits wait for "Reload config"', async () => {
  await restartPage({});
  await openSettings();
  assert.equal(await app.exec('return document.querySelector(".sa-reload-config")'), null);
  await app.type(SELECTOR.config, '~/good.json');
  await settled();
  // The first keystroke loaded "~": the home folder, which is no file.
  assert.equal(await text(SELECTOR.status), 'Could not read config: Could not read file: Is a directory (os error 21)');
  assert.equal(await field('Config file'), '~/good.json');
  assert.equal(await field('Output folder'), '', 'the complete path was not loaded on its own');

  await app.click('.sa-reload-config');
  await until('the reloaded values', async () => (await field('Output folder')) === '~/blog/img', 5000);
  assert.equal(await field('Image src prefix'), '/img/posts/');
  assert.match(await text(SELECTOR.status), /^Could not read config: /, 'a success leaves the message');
});

test('with no stored path a file chosen in the picker is the first chance and loads', async () => {
  await restartPage({});
  await openSettings();
  await app.click('button[aria-label="Choose config file"]');
  const [panel] = await until('the file chooser', () => chooserWindows().length > 0 && chooserWindows());
  execFileSync('xdotool', ['windowfocus', '--sync', panel]);
  execFileSync('xdotool', ['key', '--clearmodifiers', 'ctrl+l']);
  execFileSync('xdotool', ['type', '--delay', '20', join(home, 'good.json')]);
  // Opened on "Recent" (no path yet), the chooser may spend the first Return
  // on the location's completion: press it until the page has its answer.
  await until('the picked file to load', async () => {
    if ((await field('Output folder')) === '~/blog/img') return true;
    if (!chooserWindows().includes(panel)) return false;
    execFileSync('xdotool', ['windowfocus', '--sync', panel]);
    execFileSync('xdotool', ['key', '--clearmodifiers', 'Return']);
    await new Promise((ok) => setTimeout(ok, 400));
    return false;
  });
  assert.equal(await field('Config file'), join(home, 'good.json'));
  assert.equal(await stored('sa.imgSrcPrefix'), '/img/posts/');
  assert.equal(await text(SELECTOR.status), null);
});
