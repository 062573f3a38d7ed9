// The five working commands called from the page through the real bridge.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, startApp } from '../lib/desktop.mjs';

// A 1×1 PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

// A capture tool whose behaviour the test picks per call through a file.
function stubCaptureTool(home) {
  const tool = join(home, 'capture-tool');
  writeFileSync(
    tool,
    `#!/bin/sh
case "$(cat "$HOME/capture-mode")" in
  png) cp "$HOME/shot.png" "$1" ;;
  cancel) exit 0 ;;
  fail) exit 3 ;;
esac
`,
  );
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), PNG);
  return tool;
}

test('the page reaches every command and gets the documented answers', async () => {
  const home = makeHome();
  const tmp = join(home, 'tmp');
  mkdirSync(tmp);
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: stubCaptureTool(home), TMPDIR: tmp });
  try {
    // Files, with "~" expanded against the app's HOME.
    let answer = await app.invoke('save_image_to_folder', { folder: ' ~/out/sub ', filename: 'a.png', bytes: [1, 2, 255] });
    assert.deepEqual(answer, { ok: join(home, 'out/sub/a.png') });
    assert.deepEqual([...readFileSync(join(home, 'out/sub/a.png'))], [1, 2, 255]);
    // A Uint8Array crosses whole (uploaded around the message at this size),
    // every byte value included.
    answer = await app.execAsync(`(done) => {
      const bytes = new Uint8Array(70001);
      for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 37) & 255;
      window.__SHELL_INTERNALS__.invoke('save_image_to_folder', { folder: '~/out', filename: 'big.png', bytes })
        .then((ok) => done({ ok }), (err) => done({ err }));
    }`);
    assert.deepEqual(answer, { ok: join(home, 'out/big.png') });
    const big = readFileSync(join(home, 'out/big.png'));
    assert.equal(big.length, 70001);
    assert.ok(big.every((byte, i) => byte === ((i * 37) & 255)));
    for (const [args, err] of [
      [{ folder: '  ', filename: 'a.png', bytes: [] }, 'Output folder is empty.'],
      [{ folder: '~/out', filename: '', bytes: [] }, 'Filename is empty.'],
      [{ folder: '~/out', filename: 'x/y.png', bytes: [] }, 'Filename must not contain path separators.'],
      [{ folder: '~/out/sub/a.png', filename: 'b.png', bytes: [] }, `Path exists but is not a directory: ${join(home, 'out/sub/a.png')}`],
      [{ folder: '~/out', bytes: [] }, 'command save_image_to_folder missing required key filename'],
    ]) {
      assert.deepEqual(await app.invoke('save_image_to_folder', args), { err }, JSON.stringify(args));
    }
    writeFileSync(join(home, 'config.json'), '\uFEFF{"outputFolder":"~/x"}');
    assert.deepEqual(await app.invoke('read_text_file', { path: '~/config.json' }), { ok: '\uFEFF{"outputFolder":"~/x"}' });
    assert.deepEqual(await app.invoke('read_text_file', { path: '~/missing.json' }), {
      err: 'Could not read file: No such file or directory (os error 2)',
    });
    writeFileSync(join(home, 'latin1.txt'), Buffer.from([0x63, 0x61, 0x66, 0xe9]));
    assert.deepEqual(await app.invoke('read_text_file', { path: '~/latin1.txt' }), {
      err: 'Could not read file: stream did not contain valid UTF-8',
    });

    // The clipboard moves a PNG's bytes unchanged, and takes nothing else.
    assert.deepEqual(await app.invoke('write_clipboard_png', { bytes: [...PNG] }), { ok: null });
    assert.deepEqual(await app.invoke('read_clipboard_png'), { ok: [...PNG] });
    assert.deepEqual(await app.invoke('write_clipboard_png', { bytes: [] }), { err: 'empty' });
    assert.deepEqual(await app.invoke('write_clipboard_png', { bytes: [1, 2, 3] }), { err: 'pasteboard rejected data' });
    assert.deepEqual(await app.invoke('write_clipboard_png', { bytes: [1, 256] }), {
      err: 'invalid args `bytes` for command `write_clipboard_png`: invalid value: integer `256`, expected u8',
    });
    assert.deepEqual(await app.invoke('read_clipboard_png'), { ok: [...PNG] }, 'a refused write changes nothing');

    // Capture through the stub tool: the PNG's bytes, a cancel, a failure.
    writeFileSync(join(home, 'capture-mode'), 'png');
    assert.deepEqual(await app.invoke('capture_screenshot'), { ok: [...PNG] });
    writeFileSync(join(home, 'capture-mode'), 'cancel');
    assert.deepEqual(await app.invoke('capture_screenshot'), { err: 'cancelled' });
    writeFileSync(join(home, 'capture-mode'), 'fail');
    assert.deepEqual(await app.invoke('capture_screenshot'), { err: 'screencapture exited with status exit status: 3' });
    assert.deepEqual(readdirSync(tmp), [], 'no capture leaves anything behind');
    assert.ok(await app.windowId(), 'the window is back on screen after the captures');
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});
