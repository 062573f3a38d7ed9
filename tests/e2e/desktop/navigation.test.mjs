// The window keeps the app's page: scripts, dropped files and links cannot
// replace it; web links the page opens go to the system browser; answers to
// calls of a page that has gone are not delivered to the next one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { makeHome, startApp, until, windowGeometry } from '../lib/desktop.mjs';

const here = dirname(new URL(import.meta.url).pathname);
const APP_PAGE = 'markleaf://app/index.html';

// A 1×1 PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

// Makes a stub the default handler of web addresses in `home`'s XDG folders;
// it appends each address it is given to `home`/opened.
function installStubBrowser(home) {
  const stub = join(home, 'stub-browser');
  writeFileSync(stub, `#!/bin/sh\necho "$1" >>"${join(home, 'opened')}"\n`);
  chmodSync(stub, 0o755);
  mkdirSync(join(home, 'data/applications'), { recursive: true });
  writeFileSync(
    join(home, 'data/applications/stub-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Stub browser\nExec=${stub} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  mkdirSync(join(home, 'config'), { recursive: true });
  writeFileSync(
    join(home, 'config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=stub-browser.desktop\nx-scheme-handler/https=stub-browser.desktop\n',
  );
  return () => (existsSync(join(home, 'opened')) ? readFileSync(join(home, 'opened'), 'utf8').split('\n').filter(Boolean) : []);
}

// The document the test marked is still the one shown, at the app's address.
const samePage = (app) =>
  app.exec('return [location.href, window.__testLife ?? null, typeof window.__SHELL_INTERNALS__]').catch(() => null);

// Waits until the shell has turned the navigation to `uri` down, or the page
// has gone after all.
async function afterNavigationTo(app, uri, timeoutMs) {
  await until(
    `the navigation to ${uri} decided`,
    async () => {
      if (app.stderr().includes(`instead of going to ${uri}`)) return true;
      const page = await samePage(app);
      return page === null || page[1] !== 'marked';
    },
    timeoutMs,
  );
}

test('scripts and dropped files cannot take the window off the page; web links open in the browser', async () => {
  const home = makeHome();
  const opened = installStubBrowser(home);
  writeFileSync(join(home, 'small.png'), PNG);
  const app = await startApp(home);
  try {
    await app.exec('window.__testLife = "marked"');
    const blob = await app.exec(
      'return URL.createObjectURL(new Blob(["<p>elsewhere</p>"], { type: "text/html" }))',
    );
    // (A script cannot send the page to a file: address; the web view refuses
    // that by itself.)
    // Other addresses of the app's own origin are no page either.
    const ownOrigin = ['markleaf://app/no-such-page', 'markleaf://app/app.css', 'markleaf://app/.bridge/upload'];
    for (const uri of ['about:blank', 'http://example.invalid/', blob, ...ownOrigin]) {
      await app.exec('setTimeout(() => { location.href = arguments[0]; }, 0)', uri);
      await afterNavigationTo(app, uri);
      assert.deepEqual(await samePage(app), [APP_PAGE, 'marked', 'object'], uri);
    }

    // A target=_blank link and a window.open from a click handler, both
    // clicked for real (without a click the web view blocks window.open).
    await app.exec(`const link = document.createElement('a');
      link.id = 'test-credit'; link.href = 'https://example.org/credit'; link.target = '_blank'; link.textContent = 'credit';
      const button = document.createElement('button');
      button.id = 'test-open'; button.textContent = 'open';
      button.onclick = () => window.open('https://example.org/opened-by-script');
      for (const [element, top] of [[link, 300], [button, 340]]) {
        Object.assign(element.style, { position: 'fixed', left: '300px', top: top + 'px', zIndex: 99999 });
        document.body.append(element);
      }`);
    await app.click('#test-credit');
    await until('the clicked address in the browser', () => opened().length === 1);
    await app.click('#test-open');
    await until('the script-opened address in the browser', () => opened().length === 2);
    assert.deepEqual(opened(), ['https://example.org/credit', 'https://example.org/opened-by-script']);
    assert.deepEqual(await samePage(app), [APP_PAGE, 'marked', 'object']);

    // A PNG dragged from another program and dropped on the page with real X
    // input. The page does not take file drops, so the web view would open
    // the file in its place; the window must keep the page.
    const source = resolve(home, 'drag-source');
    execFileSync('cc', ['-o', source, join(here, 'drag-source.c'), ...pkgConfig('gtk+-3.0')]);
    const dragger = spawn(source, [join(home, 'small.png')], { stdio: ['ignore', 'pipe', 'inherit'] });
    let said = '';
    dragger.stdout.on('data', (chunk) => (said += chunk));
    try {
      await until('the drag source on screen', () => said.includes('ready'));
      const from = windowGeometry(await until('the drag source window', () => xdotoolSearch('^drag source$')));
      const to = windowGeometry(await app.windowId());
      // On a busy machine an X drag now and then loses the race with the
      // pointer and drops nowhere; a drag whose drop never reached the view
      // is tried again.
      const dropped = `file://${join(home, 'small.png')}`;
      for (let attempt = 1; ; attempt++) {
        const ended = said.split('drag ended').length;
        await dragWithMouse(
          { x: from.x + from.width / 2, y: from.y + from.height / 2 },
          { x: to.x + to.width / 2, y: to.y + to.height / 2 },
        );
        await until('the drag to end', () => said.split('drag ended').length > ended);
        try {
          await afterNavigationTo(app, dropped, 5000);
          break;
        } catch (error) {
          if (attempt === 4) throw error;
        }
      }
      assert.deepEqual(await samePage(app), [APP_PAGE, 'marked', 'object']);
    } finally {
      dragger.kill('SIGTERM');
    }
  } finally {
    await app.close();
  }
});

function pkgConfig(name) {
  return execFileSync('pkg-config', ['--cflags', '--libs', name], { encoding: 'utf8' }).trim().split(/\s+/);
}

function xdotoolSearch(name) {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', name], { encoding: 'utf8' }).trim().split('\n')[0] || null;
  } catch {
    return null;
  }
}

// Press, move in small steps (the toolkit starts a drag after a few pixels and
// follows the pointer motion by motion), release.
async function dragWithMouse(from, to, steps = 40) {
  const move = (point) => execFileSync('xdotool', ['mousemove', String(Math.round(point.x)), String(Math.round(point.y))]);
  move(from);
  execFileSync('xdotool', ['mousedown', '1']);
  for (let k = 1; k <= steps; k++) {
    move({ x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps });
    await sleep(25);
  }
  // Linger over the target so it has answered the drag before the drop.
  for (let k = 1; k <= 5; k++) {
    move({ x: to.x + (k % 2), y: to.y + k });
    await sleep(50);
  }
  execFileSync('xdotool', ['mouseup', '1']);
}

test('an answer to a page that has been reloaded meanwhile is dropped, not given to the new page', async () => {
  // A capture tool that, while $HOME/hold exists, says it started and waits
  // for $HOME/release before it hands over a PNG; otherwise it cancels.
  const home = makeHome();
  const tool = join(home, 'slow-capture');
  writeFileSync(
    tool,
    `#!/bin/sh
[ -e "$HOME/hold" ] || exit 0
touch "$HOME/started"
while [ ! -e "$HOME/release" ]; do sleep 0.1; done
cp "$HOME/shot.png" "$1"
`,
  );
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), PNG);
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool });
  try {
    // The call's id is noted (page ids start at a random point) so the new
    // page can watch for an answer to it.
    writeFileSync(join(home, 'hold'), '');
    await app.exec(`window.__testOldPage = true;
      const stringify = JSON.stringify;
      JSON.stringify = function (value, ...rest) {
        if (value && value.cmd === 'capture_screenshot') sessionStorage.setItem('oldCall', String(value.id));
        return stringify.call(this, value, ...rest);
      };
      window.__SHELL_INTERNALS__.invoke('capture_screenshot');`);
    await until('the slow capture to start', () => existsSync(join(home, 'started')));
    rmSync(join(home, 'hold'));
    await app.exec('location.reload()');
    await until('the new page', () =>
      app
        .exec('return document.querySelector(".sa-toolbar") !== null && window.__testOldPage === undefined && sessionStorage.getItem("oldCall") !== null')
        .catch(() => null),
    );
    await app.exec(`const oldCall = Number(sessionStorage.getItem('oldCall'));
      window.__answersToOldCall = 0;
      const get = Map.prototype.get;
      Map.prototype.get = function (key) {
        if (key === oldCall) window.__answersToOldCall++;
        return get.call(this, key);
      };`);
    writeFileSync(join(home, 'release'), '');
    await until('the answer dropped or delivered', async () =>
      app.stderr().includes('dropped the answer') || (await app.exec('return window.__answersToOldCall')) > 0,
    );
    assert.equal(await app.exec('return window.__answersToOldCall'), 0);
  } finally {
    await app.close();
  }
});
