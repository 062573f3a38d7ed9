// Hostile callers at the real app's doors: frames of other origins and
// callers without this run's token get no answer and write nothing; bytes
// too large for the handoff are refused before they are read; a save into a
// full file system says so and keeps the file that was there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { makeHome, screenshotWhenStill, startApp, until } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const text = (app, css) => app.exec('return document.querySelector(arguments[0])?.textContent ?? null', css);
const refusals = (app) => app.stderr().split('refused a bridge call').length - 1;

// Counts, in the page, every lookup of the given call ids among the bridge's
// pending calls: an answer to any of them would look its id up.
const WATCH_ANSWERS = `window.__answersSeen = 0;
  const watched = new Set(arguments[0]);
  const get = Map.prototype.get;
  Map.prototype.get = function (key) {
    if (watched.has(key)) window.__answersSeen++;
    return get.call(this, key);
  };`;

test('frames of other origins never run, and callers without the token get no answer and write nothing', async () => {
  const home = makeHome();
  // A page of another origin on loopback: it is never even asked for.
  let served = 0;
  const server = createServer((request, response) => {
    served++;
    response.end('<script>webkit.messageHandlers.markleafBridge.postMessage("{}")</script>');
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const foreign = `http://127.0.0.1:${server.address().port}/`;
  const app = await startApp(home);
  try {
    // Each frame carries a script that would report to the page and then
    // call the bridge; none of them may run.
    const script = `<script>parent.postMessage("frame ran", "*");
      window.webkit.messageHandlers.markleafBridge.postMessage(JSON.stringify({ token: "", id: 9, cmd: "save_image_to_folder",
        args: { folder: "~/foreign", filename: "x.png", bytes: [137, 80, 78, 71] } }));<\/script>`;
    const frames = await app.execAsync(
      `(done, foreign, script) => {
        window.__frameMessages = [];
        window.addEventListener('message', (event) => window.__frameMessages.push(String(event.data)));
        const refused = [];
        document.addEventListener('securitypolicyviolation', (event) => refused.push(event.blockedURI));
        const blob = URL.createObjectURL(new Blob([script], { type: 'text/html' }));
        const made = [
          ['srcdoc', { srcdoc: script, sandbox: 'allow-scripts' }],
          ['data', { src: 'data:text/html,' + encodeURIComponent(script) }],
          ['blob', { src: blob }],
          ['http', { src: foreign }],
        ];
        for (const [name, attributes] of made) {
          const frame = Object.assign(document.createElement('iframe'), attributes);
          frame.dataset.test = name;
          document.body.append(frame);
        }
        setTimeout(() => done({ refused }), 1500);
      }`,
      foreign,
      script,
    );
    // Each was stopped by the page's policy or by the view's navigation guard.
    const stopped = (uri) =>
      frames.refused.some((blocked) => uri.startsWith(blocked) && blocked !== '') ||
      app.stderr().includes(`instead of going to ${uri.slice(0, 40)}`);
    for (const uri of ['about:srcdoc', 'data:text/html', 'blob:markleaf://app/', foreign])
      assert.ok(stopped(uri), `${uri}: policy ${JSON.stringify(frames.refused)}, stderr ${app.stderr()}`);
    assert.deepEqual(await app.exec('return window.__frameMessages'), []);
    assert.equal(served, 0, 'the foreign page was never requested');

    // Every frame, even an empty one of the page's own, sees the message
    // channel; what reaches it without this run's token is refused unanswered.
    const ids = [9101, 9102, 9103, 9104];
    await app.exec(WATCH_ANSWERS, ids);
    const save = { folder: '~/foreign', filename: 'x.png', bytes: [137, 80, 78, 71] };
    const before = refusals(app);
    await app.exec(
      `const [ids, save] = arguments;
      const frame = document.createElement('iframe');
      document.body.append(frame);
      const channel = frame.contentWindow.webkit.messageHandlers.markleafBridge;
      channel.postMessage(JSON.stringify({ id: ids[0], cmd: 'save_image_to_folder', args: save }));
      channel.postMessage(JSON.stringify({ token: 'guess', id: ids[1], cmd: 'save_image_to_folder', args: save }));
      channel.postMessage(JSON.stringify({ token: null, id: ids[2], cmd: 'quit', args: {} }));
      channel.postMessage({ token: 'guess', id: ids[3], cmd: 'quit' });`,
      ids,
      save,
    );
    await until('the four refusals', () => refusals(app) - before === 4);
    // A call with the token goes after them and is answered: the refused
    // ones had their turn.
    assert.deepEqual(await app.invoke('save_image_to_folder', { ...save, folder: '~/own' }), { ok: join(home, 'own/x.png') });
    assert.equal(await app.exec('return window.__answersSeen'), 0);
    assert.equal(existsSync(join(home, 'foreign')), false, 'nothing written for a caller without the token');
    assert.equal(await app.quit(), 0);
  } finally {
    server.close();
    await app.close();
  }
});

test('bytes too large for the handoff are refused before they are read, with a reason, and nothing is lost', async () => {
  const home = makeHome();
  const app = await startApp(home);
  try {
    // Records the bridge's fetches, with their headers, as the page makes them.
    await app.exec(`window.__uploads = [];
      const original = window.fetch;
      window.fetch = (url, init) => {
        window.__uploads.push({ url: String(url), headers: init?.headers ?? null });
        return original(url, init);
      };`);
    const small = await app.execAsync(`(done) => {
      const bytes = new Uint8Array(200_000).map((_, i) => i & 255);
      window.__SHELL_INTERNALS__.invoke('save_image_to_folder', { folder: '~/out', filename: 'kept.png', bytes })
        .then((ok) => done({ ok, uploads: window.__uploads }), (err) => done({ err }));
    }`);
    assert.equal(small.ok, join(home, 'out/kept.png'), small.err);
    const [{ url, headers }] = small.uploads;
    assert.equal(headers['X-Markleaf-Length'], '200000');
    const kept = readFileSync(join(home, 'out/kept.png'));

    // The page's own call: 600 MiB is turned down at once, before a byte
    // crosses to the shell, with a reason the status line can show.
    const huge = await app.execAsync(`(done) => {
      window.__uploads.length = 0;
      const started = performance.now();
      window.__SHELL_INTERNALS__.invoke('save_image_to_folder', { folder: '~/out', filename: 'kept.png', bytes: new Uint8Array(600 * 1048576) })
        .then((ok) => done({ ok }), (err) => done({ err, ms: performance.now() - started, uploads: window.__uploads.length }));
    }`);
    assert.equal(huge.err, 'Could not hand the bytes to the shell: 600 MiB is more than the 512 MiB the app takes at once');
    assert.equal(huge.uploads, 0);

    // A caller holding the token that states too large a body is refused
    // before the shell reads any of it; a body that is not what it stated is
    // refused too, and neither is parked.
    const post = (length, body) =>
      app.execAsync(
        `(done, url, token, length, size) => fetch(url, { method: 'POST', body: new Uint8Array(size),
            headers: { 'X-Markleaf-Bridge': token, 'X-Markleaf-Length': length } })
          .then(async (r) => done([r.status, await r.text()]), (e) => done(String(e)))`,
        url,
        headers['X-Markleaf-Bridge'],
        length,
        body,
      );
    assert.deepEqual(await post(String(600 * 1048576), 1000), [413, '600 MiB is more than the 512 MiB the app takes at once']);
    assert.match(app.stderr(), /refused an upload of 629145600 bytes before reading it/);
    assert.deepEqual(await post('1000', 2_000_000), [400, 'the body is longer than it said']);
    assert.deepEqual(await post('2000000', 1000), [400, 'the body is shorter than it said']);
    assert.deepEqual(await post('0x10', 16), [400, 'bad length']);

    // A page script without the token: its body never reaches the app's
    // process (WebKit would copy it in whole before any refusal).
    const peak = () => Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${app.pid}/status`, 'utf8'))[1]);
    const before = peak();
    const refused = await app.execAsync(
      `(done) => fetch('markleaf://app/.bridge/upload', { method: 'POST', body: new Uint8Array(300 * 1048576) })
        .then((r) => done(r.status), (e) => done(String(e)))`,
    );
    assert.equal(typeof refused, 'string', 'refused inside the web view');
    assert.ok(peak() - before < 100 * 1024, `the app's peak grew from ${before} KiB to ${peak()} KiB`);

    // Nothing lost: the file saved before is whole, and the next save of
    // megabytes goes through the same door.
    assert.ok(readFileSync(join(home, 'out/kept.png')).equals(kept));
    const after = await app.execAsync(`(done) => window.__SHELL_INTERNALS__
      .invoke('save_image_to_folder', { folder: '~/out', filename: 'next.png', bytes: new Uint8Array(3_000_000).fill(7) })
      .then((ok) => done({ ok }), (err) => done({ err }))`);
    assert.equal(after.ok, join(home, 'out/next.png'), after.err);
    assert.equal(readFileSync(join(home, 'out/next.png')).length, 3_000_000);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});

// A small file system of its own, mounted for the test; null where this
// machine does not let the test mount one.
function mountSmallFileSystem() {
  const dir = mkdtempSync(join(tmpdir(), 'markleaf-full-'));
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=2m,mode=0777', 'markleaf-test', dir], { stdio: 'ignore' });
  } catch {
    rmSync(dir, { recursive: true, force: true });
    return null;
  }
  return {
    dir,
    fill: () => execFileSync('sh', ['-c', `dd if=/dev/zero of="${dir}/.filler" bs=4096 2>/dev/null || true`]),
    free: () => rmSync(join(dir, '.filler'), { force: true }),
    remove: () => {
      execFileSync('umount', [dir]);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

test('a save into a full file system says why, keeps the file that was there, and the drawing stays', async (t) => {
  const disk = mountSmallFileSystem();
  if (!disk) return t.skip('mounting a small file system needs root here');
  const home = makeHome();
  const tool = join(home, 'capture-tool');
  writeFileSync(tool, '#!/bin/sh\ncp "$HOME/shot.png" "$1"\n');
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), makePng(1600, 900, (x, y) => (x < 800 ? [32, 80, 160] : [250, 250, 250])));
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool });
  try {
    await until('the screenshot in the editor', async () => /^1,?600 × 900 px$/.test((await text(app, '.sa-dims')) ?? ''));
    const previous = Buffer.from('the picture saved yesterday');
    writeFileSync(join(disk.dir, 'kept.png'), previous);
    disk.fill();

    // Through the bridge, under the same name: the system's reason, the old
    // file as it was, no half-written file beside it.
    const same = await app.invoke('save_image_to_folder', { folder: disk.dir, filename: 'kept.png', bytes: [137, 80, 78, 71, 13, 10, 26, 10] });
    assert.equal(same.err, 'Could not write file: No space left on device (os error 28)');
    assert.ok(readFileSync(join(disk.dir, 'kept.png')).equals(previous));
    assert.deepEqual(readdirSync(disk.dir).sort(), ['.filler', 'kept.png']);

    // Through the Save button, as a user does: the status line says why.
    await app.click('button[aria-label="Settings"]');
    await app.type('input[aria-label="Output folder"]', disk.dir);
    await app.click('.sa-about-actions button');
    await until('the Save label', async () => /^Save /.test((await text(app, '.sa-button--primary')) ?? ''));
    await app.click('.sa-button--primary');
    await until('the failure in the status line', async () => (await text(app, '.sa-status')) !== null);
    assert.equal(await text(app, '.sa-status'), 'Could not save to folder: Could not write file: No space left on device (os error 28)');
    if (process.env.MARKLEAF_SCREENSHOT) await screenshotWhenStill(process.env.MARKLEAF_SCREENSHOT);
    assert.deepEqual(readdirSync(disk.dir).sort(), ['.filler', 'kept.png']);

    // With room again, the same drawing saves.
    disk.free();
    await app.click('.sa-button--primary');
    const saved = await until('the saved file', () => readdirSync(disk.dir).find((name) => name.startsWith('annotated-')));
    assert.equal(execFileSync('identify', ['-format', '%w %h', join(disk.dir, saved)], { encoding: 'utf8' }), '1600 900');
    assert.ok(readFileSync(join(disk.dir, 'kept.png')).equals(previous));
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
    disk.remove();
  }
});

test('a save whose folder name is no valid Unicode is answered, and the status line says why', async () => {
  const home = makeHome();
  const tool = join(home, 'capture-tool');
  writeFileSync(tool, '#!/bin/sh\ncp "$HOME/shot.png" "$1"\n');
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), makePng(640, 400, () => [32, 80, 160]));
  // A config file can carry a lone surrogate into the output folder; the
  // page's JSON then writes it as an escape no UTF-8 text can hold.
  const config = join(home, 'markleaf.json');
  writeFileSync(config, `{"outputFolder": "${home}/out\\ud800", "imgSrcPrefix": ""}`);
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool });
  try {
    await app.exec('localStorage.setItem("sa.configFile", arguments[0])', config);
    await app.reload();
    await until('the screenshot in the editor', async () => (await text(app, '.sa-dims')) === '640 × 400 px');
    await until('the Save label', async () => /^Save /.test((await text(app, '.sa-button--primary')) ?? ''));
    await app.click('.sa-button--primary');
    await until('the failure in the status line', async () => (await text(app, '.sa-status')) !== null);
    assert.equal(
      await text(app, '.sa-status'),
      'Could not save to folder: invalid args `folder` for command `save_image_to_folder`: ' +
        'the text holds a lone UTF-16 surrogate, which is not valid Unicode',
    );
    assert.equal(existsSync(join(home, 'out')), false);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});
