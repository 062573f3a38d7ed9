// `markleaf FILE` starts with that image framed instead of a capture, and a
// second markleaf hands its file or its --capture to the running one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { appEnv, makeHome, markleafBinary, startApp, until, visibleMarkleafWindows, windowGeometry } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const solid = (r, g, b) => makePng(640, 400, () => [r, g, b]);

// A capture tool that writes `png` where it is told and counts its runs.
function captureTool(dir, png) {
  const source = join(dir, 'captured.png');
  writeFileSync(source, png);
  const tool = join(dir, 'capture');
  writeFileSync(tool, `#!/bin/sh\necho ran >>"${dir}/captures"\ncp "${source}" "$1"\n`);
  chmodSync(tool, 0o755);
  const log = join(dir, 'captures');
  const runs = () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean).length : 0);
  return { command: `'${tool}' {file}`, runs };
}

test('markleaf FILE frames that image at start and runs no capture', async () => {
  const home = makeHome();
  writeFileSync(join(home, 'red.png'), solid(255, 0, 0));
  const tool = captureTool(home, solid(0, 255, 0));
  const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool.command }, { args: [join(home, 'red.png')] });
  try {
    await until('the image framed', () =>
      app.exec('return document.querySelector(".sa-dims")?.textContent === "640 × 400 px"'),
    );
    assert.equal(await app.exec('return document.querySelector(".sa-status") === null'), true, 'no status message');
    assert.equal(tool.runs(), 0, 'no start-up capture');
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});

// The colours of a 40 × 30 sample of the window's pixels.
function sampledColours(id) {
  const g = windowGeometry(id);
  const png = execFileSync('import', ['-window', 'root', '-crop', `${g.width}x${g.height}+${g.x}+${g.y}`, 'png:-']);
  const text = execFileSync('convert', ['png:-', '-sample', '40x30', '-depth', '8', 'txt:-'], { input: png, encoding: 'utf8' });
  return text
    .split('\n')
    .slice(1)
    .map((line) => /\((\d+),(\d+),(\d+)/.exec(line))
    .filter(Boolean)
    .map((m) => [Number(m[1]), Number(m[2]), Number(m[3])]);
}

// Most of the picture shows one pure colour: the image fills the canvas.
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
const shows = (id, colour) => sampledColours(id).filter((c) => near(c, colour)).length >= 100;

function run(args, env, cwd) {
  return new Promise((resolve) => {
    const child = spawn(markleafBinary, args, { env, cwd, stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr.on('data', (data) => (err += data));
    child.on('exit', (status) => resolve({ status, err }));
  });
}

test('a second markleaf hands its file, then its --capture, to the running window', async () => {
  const home = makeHome();
  const pictures = join(home, 'pictures');
  execFileSync('mkdir', ['-p', pictures]);
  writeFileSync(join(pictures, 'red.png'), solid(255, 0, 0));
  writeFileSync(join(pictures, 'blue.png'), solid(0, 0, 255));
  const tool = captureTool(home, solid(0, 255, 0));

  // A private session bus, as a desktop session has one.
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((ok) => bus.stdout.once('data', (data) => ok(String(data).trim())));
  const env = appEnv(home, { DBUS_SESSION_BUS_ADDRESS: address, MARKLEAF_CAPTURE_COMMAND: tool.command });
  // The first start opens a name relative to its own folder.
  const first = spawn(markleafBinary, ['red.png'], { env, cwd: pictures, stdio: 'ignore' });
  const firstExit = new Promise((ok) => first.on('exit', (status) => ok(status)));
  try {
    const id = await until('the window', () => {
      const ids = visibleMarkleafWindows();
      return ids.length === 1 ? ids[0] : null;
    }, 30000);
    await until('the red image on screen', () => shows(id, [255, 0, 0]), 30000);
    assert.equal(tool.runs(), 0);

    // From another folder, with a name relative to it.
    const handed = await run(['pictures/blue.png'], env, home);
    assert.deepEqual(handed, { status: 0, err: '' });
    await until('the blue image on screen', () => shows(id, [0, 0, 255]) && !shows(id, [255, 0, 0]), 20000);

    assert.deepEqual(await run(['--capture'], env, home), { status: 0, err: '' });
    await until('the captured image on screen', () => shows(id, [0, 255, 0]), 20000);
    assert.equal(tool.runs(), 1);
    assert.deepEqual(visibleMarkleafWindows(), [id], 'still one window');

    first.kill('SIGTERM');
    assert.equal(await firstExit, 0);
  } finally {
    if (first.exitCode === null) first.kill('SIGKILL');
    bus.kill('SIGTERM');
  }
});
