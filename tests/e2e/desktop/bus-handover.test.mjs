// The running app on a private session bus: hand-overs no second start would
// send (megabytes of platform data, thousands of files, a huge hint) are
// refused and the app stays, with its picture, and keeps its memory in
// bounds; a burst of --capture runs one capture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { appEnv, makeHome, markleafBinary, until, visibleMarkleafWindows, windowGeometry } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const here = dirname(new URL(import.meta.url).pathname);
const APP_ID = 'net.markleaf.app';

// A capture tool that counts its runs and, while `hold` exists, waits for it
// to go before it hands over its picture.
function captureTool(dir, png) {
  writeFileSync(join(dir, 'captured.png'), png);
  const tool = join(dir, 'capture');
  writeFileSync(
    tool,
    `#!/bin/sh\necho ran >>"${dir}/captures"\nwhile [ -e "${dir}/hold" ]; do sleep 0.05; done\ncp "${dir}/captured.png" "$1"\n`,
  );
  chmodSync(tool, 0o755);
  const log = join(dir, 'captures');
  return { command: `'${tool}' {file}`, runs: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean).length : 0) };
}

// Most of a 40 × 30 sample of the window shows `colour`.
function shows(id, colour) {
  const g = windowGeometry(id);
  const png = execFileSync('import', ['-window', 'root', '-crop', `${g.width}x${g.height}+${g.x}+${g.y}`, 'png:-']);
  const text = execFileSync('convert', ['png:-', '-sample', '40x30', '-depth', '8', 'txt:-'], { input: png, encoding: 'utf8' });
  const near = (m) => m && [1, 2, 3].every((i) => Math.abs(Number(m[i]) - colour[i - 1]) <= 8);
  return text.split('\n').filter((line) => near(/\((\d+),(\d+),(\d+)/.exec(line))).length >= 100;
}

const residentKiB = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);

function run(program, args, env) {
  return new Promise((resolve) => {
    const child = spawn(program, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (data) => (out += data));
    child.stderr.on('data', (data) => (out += data));
    child.on('exit', (status) => resolve({ status, out: out.trim() }));
  });
}

test('oversized hand-overs are refused, the app stays with its picture, and a burst of --capture captures once', async () => {
  const home = makeHome();
  const handover = join(home, 'bus-handover');
  execFileSync('cc', ['-o', handover, join(here, 'bus-handover.c'), ...execFileSync('pkg-config', ['--cflags', '--libs', 'gio-2.0'], { encoding: 'utf8' }).trim().split(/\s+/)]);
  writeFileSync(join(home, 'red.png'), makePng(640, 400, () => [255, 0, 0]));
  const tool = captureTool(home, makePng(640, 400, () => [0, 0, 255]));

  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((ok) => bus.stdout.once('data', (data) => ok(String(data).trim())));
  const env = appEnv(home, { DBUS_SESSION_BUS_ADDRESS: address, MARKLEAF_CAPTURE_COMMAND: tool.command });
  const first = spawn(markleafBinary, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  first.stderr.on('data', (data) => (stderr += data));
  const firstExit = new Promise((ok) => first.on('exit', (status) => ok(status)));
  try {
    const id = await until('the window', () => {
      const ids = visibleMarkleafWindows();
      return ids.length === 1 ? ids[0] : null;
    }, 30000);
    await until('the captured picture on screen', () => shows(id, [0, 0, 255]), 30000);
    assert.equal(tool.runs(), 1);
    const hostile = [
      ['activate', '30000000'],
      ['open', '20000', '16'],
      ['open', '1', '20000000'],
    ];
    // Twice over: the second round must not add what the first held (one
    // message's read buffer stays, ~40 MiB here; the memory once grew by
    // every message and was kept).
    const resident = [];
    for (let round = 0; round < 2; round++) {
      for (const args of hostile) {
        const answer = await run(handover, [APP_ID, ...args], env);
        assert.match(answer.out, /^error: .*LimitsExceeded.* a hand-over may carry$/, args.join(' '));
        assert.equal(first.exitCode, null, `still running after ${args.join(' ')}`);
      }
      resident.push(residentKiB(first.pid));
    }
    assert.ok(resident[1] - resident[0] < 16 * 1024, `resident ${resident[0]} KiB, then ${resident[1]} KiB`);
    assert.equal((stderr.match(/refused \w+ from .* on the session bus/g) ?? []).length, 2 * hostile.length);
    // The app still answers: a second start hands over its file.
    assert.deepEqual(await run(markleafBinary, [join(home, 'red.png')], env), { status: 0, out: '' });
    await until('the red image on screen', () => shows(id, [255, 0, 0]), 20000);

    // Forty --capture at once, while the capture they start is held open.
    writeFileSync(join(home, 'hold'), '');
    const burst = await Promise.all(Array.from({ length: 40 }, () => run(markleafBinary, ['--capture'], env)));
    assert.ok(burst.every((r) => r.status === 0 && r.out === ''), JSON.stringify(burst.filter((r) => r.status !== 0)));
    await until('the capture to start', () => tool.runs() === 2);
    execFileSync('rm', [join(home, 'hold')]);
    await until('the new capture on screen', () => shows(id, [0, 0, 255]), 20000);
    assert.equal(tool.runs(), 2, 'one capture for the burst');
    assert.deepEqual(visibleMarkleafWindows(), [id], 'still one window');

    first.kill('SIGTERM');
    assert.equal(await firstExit, 0);
  } finally {
    if (first.exitCode === null) first.kill('SIGKILL');
    bus.kill('SIGTERM');
  }
});
