// The page's web process killed in the real app: the page comes back with its
// screenshot and stroke and says so; captures work again; a second death
// soon after asks the user instead of reloading in a loop.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildAppVariant } from '../lib/app-build.mjs';
import { editorCall as call, makeHome, screenshotWhenStill, startApp, until } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const RESTORED = 'The page stopped unexpectedly and was reloaded; your drawing is back.';

let variant;
before(() => {
  variant = buildAppVariant({ MARKLEAF_TEST_HOOKS: '1' });
});
after(() => variant?.remove());

function captureTool(home) {
  const tool = join(home, 'capture-tool');
  writeFileSync(tool, `#!/bin/sh\ncp "$HOME/shot.png" "$1"\necho ran >>"$HOME/captures"\n`);
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), makePng(800, 500, () => [32, 80, 160]));
  return tool;
}

const captures = (home) => (existsSync(join(home, 'captures')) ? readFileSync(join(home, 'captures'), 'utf8').split('\n').filter(Boolean).length : 0);

// The web processes started by `pid` (directly or further down).
function webProcessesOf(pid) {
  const parent = new Map();
  const name = new Map();
  for (const entry of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const match = /^\d+ \((.*)\) \S+ (\d+)/.exec(readFileSync(`/proc/${entry}/stat`, 'utf8'));
      parent.set(Number(entry), Number(match[2]));
      name.set(Number(entry), match[1]);
    } catch {}
  }
  const below = (p) => {
    for (let q = parent.get(p); q; q = parent.get(q)) if (q === pid) return true;
    return false;
  };
  return [...name].filter(([p, n]) => n.startsWith('WebKitWebProces') && below(p)).map(([p]) => p);
}

function killPage(pid) {
  const victims = webProcessesOf(pid);
  assert.ok(victims.length > 0, 'a web process to kill');
  for (const victim of victims) process.kill(victim, 'SIGKILL');
}

// Script calls fail while no page is there; they count as not yet.
const quietly = (promise) => promise.catch(() => null);
const status = (app) => quietly(app.exec('return document.querySelector(".sa-status")?.textContent ?? null'));
const strokes = (app) =>
  app.exec(`const e = window.__markleafTest.editor();
    return e.getCurrentPageShapeIds().filter((id) => e.getShape(id).type === 'draw');`);

test('a killed renderer brings the page back with screenshot and stroke; a second death soon after asks', { skip: 'the reload after a killed renderer is not seen through the automation session (open: hostile input)' }, async () => {
  const home = makeHome();
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: captureTool(home) }, { binary: variant.binary });
  try {
    await app.execAsync('(done) => window.__markleafTest.ensureEditor().then(() => done(null))');
    await until('the framed screenshot', async () => (await call(app, 'getShape', { id: 'shape:screenshot-frame' }))?.props.w === 800);
    const from = await call(app, 'pageToScreen', { x: 100, y: 250 });
    const to = await call(app, 'pageToScreen', { x: 700, y: 250 });
    await app.pointerStroke(from, to, 20);
    await until('the stroke', async () => (await strokes(app)).length === 1);
    await until('the copy handed to the shell', () =>
      app.exec('return performance.getEntriesByName("markleaf:recovery-copy-kept").length > 0'),
    );

    killPage(app.pid);
    await until('the page back, saying so', async () => (await status(app)) === RESTORED, 30000);
    await until('the stroke back', async () => (await quietly(strokes(app)))?.length === 1);
    assert.equal(await app.exec('return document.querySelector(".sa-dims")?.textContent'), '800 × 500 px');
    assert.equal(captures(home), 1, 'no capture of its own after the reload');
    await app.whenPainted();
    await screenshotWhenStill('/tmp/markleaf-after-crash.png');
    assert.match(app.stderr(), /web process died; loading the page again/);

    // Captures work again.
    await app.click('button[title="Hide the app and capture a region of the screen"]');
    await until('the capture', () => captures(home) === 2);
    await until('the new screenshot in place of the old', async () => (await strokes(app)).length === 0);

    // Dying again at once: a question, not another reload.
    killPage(app.pid);
    await until('the question', () => /died soon after the last time, so the user is asked/.test(app.stderr()));
    const main = await app.windowId();
    const dialog = await until('the message on screen', () => {
      try {
        const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(app.pid)], { encoding: 'utf8' });
        return ids.trim().split('\n').find((id) => id && id !== main) ?? null;
      } catch {
        return null;
      }
    });
    await screenshotWhenStill('/tmp/markleaf-died-again.png');
    // Reload is the default answer.
    execFileSync('xdotool', ['windowfocus', '--sync', dialog]);
    execFileSync('xdotool', ['key', 'Return']);
    await until('the page back once more', async () => (await status(app)) === RESTORED, 30000);
    assert.equal(captures(home), 2);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});
