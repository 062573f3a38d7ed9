// Large byte payloads through the real bridge: answers and arguments of
// megabytes arrive byte-exact around the call messages, each parked payload
// can be fetched once, and only the app's own bridge may park one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { chmodSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, startApp, until } from '../lib/desktop.mjs';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Runs in the page: records the URL and method of every fetch the bridge
// script makes, and hashes byte answers there (6 MB do not travel back
// through the driver as numbers).
const PAGE_HELPERS = `
  if (!window.__fetches) {
    window.__fetches = [];
    const original = window.fetch;
    window.fetch = (url, init) => {
      window.__fetches.push({ url: String(url), method: init?.method ?? 'GET' });
      return original(url, init);
    };
  }
  window.__sha256 = async (bytes) =>
    [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].map((b) => b.toString(16).padStart(2, '0')).join('');
  window.__pattern = (length) => {
    const bytes = new Uint8Array(length);
    for (let i = 0; i < length; i++) bytes[i] = (i * 131 + (i >> 11)) & 255;
    return bytes;
  };
`;
const pattern = (length) => Buffer.from(Array.from({ length }, (_, i) => (i * 131 + (i >> 11)) & 255));

test('megabytes cross both ways byte-exact, once per token, only for the bridge', async () => {
  const home = makeHome();
  const tool = join(home, 'capture-tool');
  // Copies the prepared file in mode "file", else cancels; logs every run.
  writeFileSync(
    tool,
    `#!/bin/sh
echo ran >>"$HOME/capture-runs"
if [ "$(cat "$HOME/capture-mode" 2>/dev/null)" = file ]; then cp "$HOME/shot.bin" "$1"; fi
`,
  );
  chmodSync(tool, 0o755);
  const shot = randomBytes(6_500_000);
  writeFileSync(join(home, 'shot.bin'), shot);
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool });
  try {
    // The page's own start-up capture goes first (cancelled).
    await until('the start-up capture', () => readFileSync(join(home, 'capture-runs'), { encoding: 'utf8', flag: 'a+' }).length > 0);
    await app.windowId();
    await app.exec(PAGE_HELPERS);
    writeFileSync(join(home, 'capture-mode'), 'file');

    // Shell → page: the answer arrives whole as a Uint8Array.
    const answer = await app.execAsync(`(done) => {
      window.__fetches.length = 0;
      window.__SHELL_INTERNALS__.invoke('capture_screenshot').then(
        async (bytes) => done({ type: bytes.constructor.name, length: bytes.length, hash: await window.__sha256(bytes), fetches: window.__fetches }),
        (err) => done({ err }));
    }`);
    assert.equal(answer.err, undefined, answer.err);
    assert.deepEqual([answer.type, answer.length, answer.hash], ['Uint8Array', shot.length, sha256(shot)]);
    assert.equal(answer.fetches.length, 1, 'the bytes came by one fetch, not inline');
    const [{ url }] = answer.fetches;
    assert.match(url, /^markleaf:\/\/app\/\.bridge\/bytes\/[0-9a-f]{32}$/);

    // A parked payload goes once; unknown tokens and other methods get nothing.
    const status = (target, init = {}) =>
      app.execAsync('(done, target, init) => fetch(target, init).then((r) => done(r.status), (e) => done(String(e)))', target, init);
    assert.equal(await status(url), 404, 'a second fetch of the same token');
    assert.equal(await status('markleaf://app/.bridge/bytes/0123456789abcdef0123456789abcdef'), 404);
    assert.equal(await status('markleaf://app/.bridge/bytes/'), 404);
    assert.equal(await status('markleaf://app/.bridge/elsewhere'), 404);

    // Page → shell: a Uint8Array of megabytes is uploaded first and saved whole.
    const saved = await app.execAsync(`(done) => {
      window.__fetches.length = 0;
      window.__SHELL_INTERNALS__.invoke('save_image_to_folder', { folder: '~/out', filename: 'big.jpg', bytes: window.__pattern(3_600_000) })
        .then((ok) => done({ ok, fetches: window.__fetches }), (err) => done({ err }));
    }`);
    assert.equal(saved.ok, join(home, 'out/big.jpg'), saved.err);
    assert.equal(saved.fetches.length, 1);
    const [{ url: uploadUrl, method }] = saved.fetches;
    assert.match(uploadUrl, /^markleaf:\/\/app\/\.bridge\/upload\/[0-9a-f]{32}$/);
    assert.equal(method, 'POST');
    assert.ok(readFileSync(join(home, 'out/big.jpg')).equals(pattern(3_600_000)), 'the saved file holds every byte');

    // Calls leave in order: a small call made while an upload runs waits
    // for it; both settle.
    const both = await app.execAsync(`(done) => {
      const invoke = window.__SHELL_INTERNALS__.invoke;
      Promise.all([
        invoke('save_image_to_folder', { folder: '~/out', filename: 'one.png', bytes: window.__pattern(200_000) }),
        invoke('read_text_file', { path: '~/out/one.png' }).catch((err) => 'read: ' + err),
      ]).then((answers) => done(answers), (err) => done({ err }));
    }`);
    assert.equal(both[0], join(home, 'out/one.png'));
    assert.equal(both[1], 'read: Could not read file: stream did not contain valid UTF-8', 'the read saw the file written');

    // Without the bridge's token nothing can be parked; only the run's own
    // upload address reaches the shell at all.
    assert.equal(await status(uploadUrl, { method: 'POST', body: 'x' }), 403);
    assert.equal(await status(uploadUrl, { method: 'POST', body: 'x', headers: { 'X-Markleaf-Bridge': '0'.repeat(32) } }), 403);
    assert.equal(await status(uploadUrl), 405);
    for (const elsewhere of ['markleaf://app/.bridge/upload', `${uploadUrl}0`, uploadUrl.toUpperCase().replace('MARKLEAF://APP', 'markleaf://app')])
      assert.equal(typeof (await status(elsewhere, { method: 'POST', body: 'x' })), 'string', `${elsewhere} never reaches the shell`);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});
