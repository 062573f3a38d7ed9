// A headless wlroots compositor (sway) for desktop tests, and programs
// (the real app among them, through WebKitWebDriver) run inside it. sway refuses to run as root, so under root everything here runs
// as an unprivileged system user made for it.
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, chownSync, copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { markleafBinary, until } from './desktop.mjs';

const USER = 'markleaf-wayland';
export const BACKGROUND = [42, 111, 79]; // the output's solid background

function account() {
  if (process.getuid() !== 0) return null;
  try {
    execFileSync('id', ['-u', USER], { stdio: 'ignore' });
  } catch {
    execFileSync('useradd', ['--system', '--no-create-home', '--shell', '/usr/sbin/nologin', USER]);
  }
  const uid = Number(execFileSync('id', ['-u', USER], { encoding: 'utf8' }));
  const gid = Number(execFileSync('id', ['-g', USER], { encoding: 'utf8' }));
  return { uid, gid };
}

async function freePort() {
  const server = createServer();
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  await new Promise((ok) => server.close(ok));
  return port;
}

const stopped = (child) =>
  new Promise((ok) => {
    if (child.exitCode !== null || child.signalCode !== null) return ok();
    child.once('exit', ok);
    child.kill('SIGTERM');
  });

// Starts sway on a 1280 × 800 headless output. Answers null with the reason
// when the compositor cannot start here; else the session: `run` and `spawn`
// start programs in it, `dir` is a folder the session's user owns.
export async function startHeadlessSway() {
  const owner = account();
  const base = mkdtempSync(join(tmpdir(), 'markleaf-wayland-'));
  chmodSync(base, 0o755);
  const runtime = join(base, 'run');
  const home = join(base, 'home');
  mkdirSync(runtime, { mode: 0o700 });
  mkdirSync(home);
  for (const sub of ['tmp', 'config', 'data', 'cache', 'bin']) mkdirSync(join(home, sub));
  if (owner) {
    for (const dir of [runtime, home, ...['tmp', 'config', 'data', 'cache', 'bin'].map((s) => join(home, s))]) {
      chownSync(dir, owner.uid, owner.gid);
    }
  }
  const config = join(base, 'sway.conf');
  const hex = BACKGROUND.map((v) => v.toString(16).padStart(2, '0')).join('');
  writeFileSync(config, `xwayland disable\noutput * bg #${hex} solid_color\noutput HEADLESS-1 resolution 1280x800\n`);

  const baseEnv = {
    PATH: `${join(home, 'bin')}:/usr/bin:/bin`,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    TMPDIR: join(home, 'tmp'),
    NO_AT_BRIDGE: '1',
    LANG: 'C.UTF-8',
  };
  // `env -i` so nothing of the test's own session (DISPLAY, a bus) leaks in.
  const command = (argv, env) => {
    const assignments = Object.entries({ ...baseEnv, ...env }).map(([k, v]) => `${k}=${v}`);
    const wrapped = ['env', '-i', ...assignments, ...argv];
    return owner ? ['runuser', '-u', USER, '--', ...wrapped] : wrapped;
  };
  const start = (argv, env = {}, options = {}) => {
    const [file, ...args] = command(argv, env);
    return spawn(file, args, options);
  };

  const sway = start(['sway', '-c', config], { WLR_BACKENDS: 'headless', WLR_LIBINPUT_NO_DEVICES: '1', WLR_RENDERER: 'pixman' }, {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let swayLog = '';
  sway.stderr.setEncoding('utf8').on('data', (chunk) => (swayLog += chunk));
  const socket = await (async () => {
    const end = Date.now() + 15000;
    while (Date.now() < end && sway.exitCode === null) {
      const found = readdirSync(runtime).find((name) => /^wayland-\d+$/.test(name));
      if (found) return found;
      await sleep(100);
    }
    return null;
  })();
  if (!socket) {
    await stopped(sway);
    rmSync(base, { recursive: true, force: true });
    return { skip: `sway could not start here: ${swayLog.trim().split('\n').slice(-3).join(' / ') || 'no socket'}` };
  }
  const ipc = readdirSync(runtime).find((name) => name.startsWith('sway-ipc.'));
  const sessionEnv = { WAYLAND_DISPLAY: socket, XDG_SESSION_TYPE: 'wayland', XDG_CURRENT_DESKTOP: 'sway', ...(ipc && { SWAYSOCK: join(runtime, ipc) }) };

  const session = {
    home,
    env: sessionEnv,
    // Runs a program in the session and answers its stdout.
    run: (argv, env = {}) => {
      const [file, ...args] = command(argv, { ...sessionEnv, ...env });
      return execFileSync(file, args);
    },
    spawn: (argv, env = {}, options = {}) => start(argv, { ...sessionEnv, ...env }, options),
    // A file the session's user can run, in the PATH it is given first.
    installTool: (name, script) => {
      const path = join(home, 'bin', name);
      writeFileSync(path, script);
      chmodSync(path, 0o755);
      return path;
    },
    // The whole output as the compositor shows it, as PNG bytes.
    grimOutput: () => session.run(['grim', '-t', 'png', '-']),
    // A copy of a built program that the session's user can run wherever
    // the checkout lies (root's home is closed to other users).
    stage: (program) => {
      const copy = join(base, program.split('/').pop());
      copyFileSync(program, copy);
      chmodSync(copy, 0o755);
      return copy;
    },
    stop: async () => {
      await stopped(sway);
      rmSync(base, { recursive: true, force: true, maxRetries: 5 });
    },
  };
  return session;
}

// Starts the real app in `session` under WebKitWebDriver (the app on
// Wayland: GDK_BACKEND=wayland). `env` adds variables.
// The launcher finds the application beside itself: both are staged.
function stageApp(session) {
  session.stage(`${markleafBinary}-app`);
  return session.stage(markleafBinary);
}

export async function startAppIn(session, env = {}) {
  const port = await freePort();
  const driver = session.spawn(['WebKitWebDriver', `--port=${port}`], { GDK_BACKEND: 'wayland', ...env }, { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await response.json();
    if (json.value && json.value.error) throw new Error(`${method} ${path}: ${json.value.error} ${json.value.message}`);
    return json.value;
  };
  await until('the driver', async () => request('GET', '/status').catch(() => null));
  const { sessionId } = await request('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: stageApp(session), args: ['--automation'] } } },
  });
  const exec = (script, ...args) => request('POST', `/session/${sessionId}/execute/sync`, { script, args });
  await until('the page to load', () =>
    exec('return document.readyState === "complete" && typeof window.__SHELL_INTERNALS__ === "object"'),
  );
  const execAsync = (body, ...args) =>
    request('POST', `/session/${sessionId}/execute/async`, {
      script: `const done = arguments[arguments.length - 1]; (${body})(done, ...Array.from(arguments).slice(0, -1));`,
      args,
    });
  return {
    exec,
    // Calls the bridge like the page does: {ok: value} or {err: message}.
    invoke: (cmd, args = {}) =>
      execAsync(
        '(done, cmd, args) => window.__SHELL_INTERNALS__.invoke(cmd, args).then((ok) => done({ ok: ok instanceof Uint8Array ? Array.from(ok) : ok }), (err) => done({ err }))',
        cmd,
        args,
      ),
    text: (css) => exec('return document.querySelector(arguments[0])?.textContent ?? null', css),
    close: async () => {
      await request('DELETE', `/session/${sessionId}`).catch(() => null);
      await stopped(driver);
    },
  };
}

// The colour of pixel (x, y) of PNG bytes, as [r, g, b].
export function pngPixel(bytes, x, y) {
  const out = execFileSync('convert', ['png:-', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], { input: bytes, encoding: 'utf8' });
  const match = /\((\d+),(\d+),(\d+)/.exec(out.split('\n')[1]);
  return match.slice(1, 4).map(Number);
}
