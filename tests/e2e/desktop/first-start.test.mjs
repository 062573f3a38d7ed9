import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import {
  makeHome,
  minimumSizeHint,
  pixelAt,
  screenshot,
  startApp,
  stateFile,
  until,
  visibleMarkleafWindows,
  windowGeometry,
} from '../lib/desktop.mjs';

test('a first start shows one 1200×800 Markleaf window serving the page and its bridge; quit exits 0', async () => {
  const home = makeHome();
  const app = await startApp(home);
  try {
    const id = await app.windowId();
    assert.deepEqual(visibleMarkleafWindows(), [id], 'exactly one window');
    const geometry = windowGeometry(id);
    assert.deepEqual([geometry.width, geometry.height], [1200, 800]);
    assert.deepEqual(minimumSizeHint(id), { width: 800, height: 600 });

    // The page comes from the asset table: its origin, its script, a 404 for
    // anything else, and the WebAssembly core fetched and compiled from it.
    const page = await app.execAsync(`async (done) => {
      const status = async (path) => (await fetch(path)).status;
      const { default: createPenvas } = await import('/penvas.js');
      const core = await createPenvas();
      done({
        href: location.href,
        title: document.title,
        mode: document.querySelector('.sa-root')?.dataset.mode,
        index: await status('/index.html'),
        script: (await fetch('/app.js')).headers.get('content-type'),
        missing: await status('/no/such/file.js'),
        wasmType: (await fetch('/penvas.wasm')).headers.get('content-type'),
        coreVersion: core.UTF8ToString(core._penvas_core_version()),
      });
    }`);
    assert.equal(page.href, 'markleaf://app/index.html');
    assert.equal(page.title, 'Markleaf');
    assert.equal(page.mode, 'desktop');
    assert.equal(page.index, 200);
    assert.match(page.script, /^text\/javascript/);
    assert.equal(page.missing, 404);
    assert.equal(page.wasmType, 'application/wasm');
    assert.equal(page.coreVersion, '0.1.4', 'the WebAssembly core runs');

    assert.deepEqual(await app.invoke('nope'), { err: 'Command nope not found' });
    assert.deepEqual(await app.invoke('Quit'), { err: 'Command Quit not found' });
    assert.deepEqual(await app.invoke('plugin:clipboard-manager|write_text', { text: 'x' }), {
      err: 'Command plugin:clipboard-manager|write_text not allowed by ACL',
    });
    assert.deepEqual(await app.invoke('plugin:window|show'), { err: 'Command plugin:window|show not allowed by ACL' });
    assert.deepEqual(await app.invoke('plugin:dialog|open', {}), {
      err: 'command plugin:dialog|open missing required key options',
    });

    // What the window shows is the page: paint it and read the screen.
    await app.exec(`const cover = document.createElement('div');
      cover.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:rgb(255,0,255)';
      document.body.append(cover);`);
    await until('the page to paint on screen', () => pixelAt(geometry.x + 600, geometry.y + 600) === '255,0,255', 5000);
    screenshot(process.env.MARKLEAF_SCREENSHOT ?? join(home, 'first-start.png'));

    // A caller that reaches the message channel without this run's token is
    // refused; a frame of another origin does not even load: the page's
    // policy allows no frames, and the view keeps to the app's own pages.
    await app.exec(
      'window.webkit.messageHandlers.markleafBridge.postMessage(arguments[0])',
      JSON.stringify({ token: 'guess', id: 1, cmd: 'quit', args: {} }),
    );
    await until('the refusal', () => /refused a bridge call \(unknown caller\)/.test(app.stderr()));
    await app.exec(`window.__frameRefused = false;
      document.addEventListener('securitypolicyviolation', (e) => {
        if (e.effectiveDirective === 'frame-src') window.__frameRefused = true;
      });
      const frame = document.createElement('iframe');
      frame.src = 'data:text/html,<p>elsewhere</p>';
      document.body.append(frame);`);
    await until(
      'the foreign frame refused',
      async () =>
        app.stderr().includes('instead of going to data:text/html') ||
        (await app.exec('return window.__frameRefused === true')),
    );

    assert.equal(await app.quit(), 0);
    const saved = JSON.parse(readFileSync(stateFile(home), 'utf8'));
    assert.deepEqual(Object.keys(saved), ['main']);
    assert.deepEqual(Object.keys(saved.main), [
      'width', 'height', 'x', 'y', 'prev_x', 'prev_y', 'maximized', 'visible', 'decorated', 'fullscreen',
    ]);
    assert.equal(saved.main.visible, true);
    assert.deepEqual([saved.main.width, saved.main.height], [1200, 800]);
  } finally {
    await app.close();
  }
});

// The load reports its end before the page's module has run: a window shown
// then shows no toolbar. Shown once the page is built, it stays see-through
// until the page has drawn, and no longer.
test('the window shows once the page has built its first screen, and turns opaque once it has drawn', async () => {
  const app = await startApp(makeHome(), { MARKLEAF_TRACE: '1' });
  try {
    const id = await app.windowId();
    const steps = () =>
      app
        .stderr()
        .split('\n')
        .map((line) => /^markleaf trace +[\d.]+ (window .*|page load finished)$/.exec(line)?.[1])
        .filter((step) => step !== undefined);
    await until('the window made opaque', () => steps().some((step) => step.startsWith('window opaque')));
    assert.ok(steps().includes('page load finished'));
    assert.deepEqual(
      steps().filter((step) => step.startsWith('window')),
      ['window presented: first screen', 'window opaque: painted'],
    );
    assert.match(execFileSync('xprop', ['-id', id, '_NET_WM_WINDOW_OPACITY'], { encoding: 'utf8' }), /not found/);
  } finally {
    await app.close();
  }
});

test('the window cannot be made smaller than 800×600', async () => {
  const app = await startApp(makeHome());
  try {
    const id = await app.windowId();
    await app.setWindowRect({ width: 400, height: 300 });
    const geometry = windowGeometry(id);
    assert.deepEqual([geometry.width, geometry.height], [800, 600]);
  } finally {
    await app.close();
  }
});
