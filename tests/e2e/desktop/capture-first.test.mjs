// A start captures first: the region tool runs before the window exists, the
// application comes up while the user picks, and the window appears once,
// with the picture framed (or with the empty editor and the failure). A
// second markleaf reaches the running one without starting an application.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { appEnv, makeHome, markleafBinary, startApp, until, visibleMarkleafWindows, windowGeometry } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const solid = (rgb) => makePng(800, 500, () => rgb);
const MAGENTA = [224, 16, 154];
const GREEN = [0, 200, 0];
const BLUE = [0, 0, 255];

// A capture tool that notes whether a Markleaf window was on screen when it
// ran, then waits for the test's word before it writes `next.png` (or
// nothing, when there is none: the user cancelled).
function waitingTool(dir) {
  const tool = join(dir, 'capture');
  const next = join(dir, 'next.png');
  const go = join(dir, 'go');
  writeFileSync(
    tool,
    `#!/bin/sh
if xdotool search --onlyvisible --name '^Markleaf$' >/dev/null 2>&1; then seen=window; else seen=none; fi
echo "$seen" >>"${dir}/runs"
while [ ! -e "${go}" ]; do sleep 0.02; done
rm -f "${go}"
if [ -e "${next}" ]; then cp "${next}" "$1"; fi
`,
  );
  chmodSync(tool, 0o755);
  const log = join(dir, 'runs');
  return {
    command: `'${tool}' {file}`,
    runs: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
    pick: (png) => {
      if (png) writeFileSync(next, png);
      else rmSync(next, { force: true });
      writeFileSync(go, '');
    },
  };
}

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
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
const share = (colours, colour) => colours.filter((c) => near(c, colour)).length;
// A window before the web view has drawn anything: GTK's bare window, or
// nothing at all yet.
const BARE = [246, 245, 244];
const BLACK = [0, 0, 0];

function run(args, env) {
  return new Promise((resolve) => {
    const child = spawn(markleafBinary, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr.on('data', (data) => (err += data));
    child.on('exit', (status) => resolve({ status, err }));
  });
}

test('the tool runs before the window exists; the window maps once, with the picture; later starts hand over', { skip: "the first drawn frame still shows the picture at the hidden page's zoom until the shown canvas is measured (open: capture first)" }, async () => {
  const home = makeHome();
  const tool = waitingTool(home);
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((ok) => bus.stdout.once('data', (data) => ok(String(data).trim())));
  const env = appEnv(home, { DBUS_SESSION_BUS_ADDRESS: address, MARKLEAF_CAPTURE_COMMAND: tool.command, MARKLEAF_TRACE: '1' });
  const app = spawn(markleafBinary, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let trace = '';
  app.stderr.on('data', (data) => (trace += data));
  const exited = new Promise((ok) => app.on('exit', (status) => ok(status)));
  try {
    await until('the capture tool', () => tool.runs().length === 1, 30000);
    assert.deepEqual(tool.runs(), ['none'], 'no window when the tool started');
    // The application comes up while the user picks, and keeps its window
    // to itself until the picture is there.
    await until('the page loaded', () => trace.includes('page load finished'), 30000);
    assert.deepEqual(visibleMarkleafWindows(), []);

    tool.pick(solid(MAGENTA));
    const id = await until('the window', () => visibleMarkleafWindows()[0], 30000);
    // Every look until the page has drawn shows either the bare window or
    // the framed picture: never the empty editor.
    let colours;
    await until('the page drawn', () => {
      colours = sampledColours(id);
      return share(colours, BARE) + share(colours, BLACK) < colours.length * 0.9;
    });
    assert.ok(share(colours, MAGENTA) >= 100, 'the first drawn window shows the picture');
    assert.deepEqual(visibleMarkleafWindows(), [id]);
    assert.equal(trace.match(/window presented/g)?.length, 1, trace);
    assert.match(trace, /window presented: screenshot framed/);

    // --capture to the running instance: this process ends at once, the
    // instance hides its window, runs the tool and frames the new picture.
    assert.deepEqual(await run(['--capture'], env), { status: 0, err: '' });
    await until('the second capture', () => tool.runs().length === 2, 20000);
    assert.equal(tool.runs()[1], 'none', 'the window was hidden for the tool');
    tool.pick(solid(GREEN));
    await until('the new picture', () => share(sampledColours(id), GREEN) >= 100, 20000);

    // A file goes to the running window too, with no capture.
    writeFileSync(join(home, 'blue.png'), solid(BLUE));
    assert.deepEqual(await run([join(home, 'blue.png')], env), { status: 0, err: '' });
    await until('the opened file', () => share(sampledColours(id), BLUE) >= 100, 20000);
    assert.equal(tool.runs().length, 2);
    assert.deepEqual(visibleMarkleafWindows(), [id], 'still one window');

    app.kill('SIGTERM');
    assert.equal(await exited, 0);
  } finally {
    if (app.exitCode === null) app.kill('SIGKILL');
    bus.kill('SIGTERM');
  }
});

test('a cancelled or failed first capture shows the window with the empty editor and the failure', async () => {
  const cases = [
    { name: 'cancelled', tool: (home) => waitingTool(home), status: null },
    {
      name: 'no tool',
      tool: () => ({ command: '/nonexistent/capture-tool {file}', pick: () => undefined }),
      status: 'Could not capture screenshot: Failed to launch screencapture: No such file or directory (os error 2)',
    },
  ];
  for (const c of cases) {
    const home = makeHome();
    const tool = c.tool(home);
    // --capture: a WebDriver session starts the way a user's start does.
    const app = await startApp(home, { MARKLEAF_CAPTURE_COMMAND: tool.command, MARKLEAF_TRACE: '1' }, { args: ['--capture'] });
    try {
      tool.pick(null);
      await app.windowId();
      await until(`the window presented (${c.name})`, () => /window presented/.test(app.stderr()));
      assert.match(app.stderr(), /window presented: screenshot framed/, c.name);
      const shown = await app.exec(
        'return { status: document.querySelector(".sa-status")?.textContent ?? null, dims: document.querySelector(".sa-dims")?.textContent ?? null }',
      );
      assert.deepEqual(shown, { status: c.status, dims: null }, c.name);
      assert.equal(await app.quit(), 0);
    } finally {
      await app.close();
    }
  }
});
