// Drives the real build/native/markleaf through WebKitWebDriver on the X
// display the tests run under (xvfb-run). Each app gets a private HOME and XDG
// folders; a small launcher records the app's pid, stderr and exit status.
import { spawn, execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const root = resolve(new URL('../../..', import.meta.url).pathname);
export const markleafBinary = join(root, 'build/native/markleaf');

// Every folder made for a run goes when the test process ends.
const scratch = [];
process.on('exit', () => {
  // The web view's helper processes may still be writing caches as the app
  // goes; a folder left behind in the temp dir is no reason to fail a run.
  for (const dir of scratch) {
    try {
      rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
    } catch {}
  }
});
const scratchDir = (prefix) => {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  scratch.push(dir);
  return dir;
};

export function makeHome() {
  return scratchDir('markleaf-desktop-');
}

export const stateFile = (home) => join(home, 'config/net.markleaf.app/.window-state.json');

async function freePort() {
  const server = createServer();
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  await new Promise((ok) => server.close(ok));
  return port;
}

async function until(what, check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

function launcher(dir, binary) {
  const path = join(dir, 'launch.sh');
  writeFileSync(
    path,
    `#!/bin/sh
"${binary}" "$@" 2>"${dir}/stderr" &
child=$!
echo $child >"${dir}/pid"
trap 'kill -TERM $child' TERM INT
wait $child
echo $? >"${dir}/status"
`,
  );
  chmodSync(path, 0o755);
  return path;
}

// Every page life starts a capture when its editor first mounts. Unless a
// test names its own tool, this one answers at once as if the user had
// cancelled (no file) and counts its runs, so no interactive tool ever waits
// for a click on the test display.
function cancellingCaptureTool(dir) {
  const path = join(dir, 'cancel-capture');
  writeFileSync(path, `#!/bin/sh\necho ran >>"${dir}/captures"\n`);
  chmodSync(path, 0o755);
  return path;
}

const countLines = (file) => (existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean).length : 0);

// Calls the editor's API in an app built with the test hooks.
export const editorCall = (app, method, args = {}) =>
  app.exec('return window.__markleafTest.editor().call(arguments[0], arguments[1])', method, args);

// The environment of an app whose HOME and XDG folders are under `home`,
// with `extra` on top.
export function appEnv(home, extra = {}) {
  return {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    NO_AT_BRIDGE: '1',
    ...extra,
  };
}

// Starts markleaf under a new WebDriver session. `home` holds HOME and the XDG
// folders (config/, data/, cache/); `extraEnv` adds variables (a capture tool…);
// `binary` runs another build of the app (see app-build.mjs); `args` follow
// --automation on its command line. With the default capture tool, returns
// once the start-up capture has come and gone.
export async function startApp(home, extraEnv = {}, { binary = markleafBinary, args = [] } = {}) {
  const runDir = scratchDir('markleaf-run-');
  const port = await freePort();
  const ownCapture = 'MARKLEAF_CAPTURE_COMMAND' in extraEnv;
  const captures = join(runDir, 'captures');
  const env = appEnv(home, {
    DBUS_SESSION_BUS_ADDRESS: 'disabled:',
    MARKLEAF_CAPTURE_COMMAND: cancellingCaptureTool(runDir),
    ...extraEnv,
  });
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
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
  const session = await request('POST', '/session', {
    capabilities: {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: launcher(runDir, binary), args: ['--automation', ...args] } },
    },
  });
  const sid = `/session/${session.sessionId}`;
  const pid = Number(readFileSync(join(runDir, 'pid'), 'utf8'));

  const app = {
    home,
    pid,
    // What the app wrote to stderr so far.
    stderr: () => readFileSync(join(runDir, 'stderr'), 'utf8'),
    exec: (script, ...args) => request('POST', `${sid}/execute/sync`, { script, args }),
    // Runs an async body `(done, ...args) => …` in the page.
    execAsync: (body, ...args) =>
      request('POST', `${sid}/execute/async`, {
        script: `const done = arguments[arguments.length - 1]; (${body})(done, ...Array.from(arguments).slice(0, -1));`,
        args,
      }),
    // Calls the bridge like the page does: {ok: value} or {err: message}.
    invoke: (cmd, args = {}) =>
      app.execAsync(
        // Bytes come back as a Uint8Array: compared as an array of numbers.
        '(done, cmd, args) => window.__SHELL_INTERNALS__.invoke(cmd, args).then((ok) => done({ ok: ok instanceof Uint8Array ? Array.from(ok) : ok }), (err) => done({ err }))',
        cmd,
        args,
      ),
    // Asks the page to quit and waits for the exit status.
    quit: async () => {
      await app.execAsync(
        '(done) => { window.__SHELL_INTERNALS__.invoke("quit", {}); setTimeout(() => done(null), 50); }',
      ).catch(() => null);
      return app.waitForExit();
    },
    waitForExit: async () => {
      const status = join(runDir, 'status');
      await until('markleaf to exit', () => existsSync(status) && readFileSync(status, 'utf8').endsWith('\n'));
      return Number(readFileSync(status, 'utf8'));
    },
    // Loads the page again (a new page life: state from local storage, the
    // start-up steps once more) and waits for its toolbar.
    reload: async () => {
      const before = countLines(captures);
      await request('POST', `${sid}/refresh`, {});
      await until('the page to come back', () =>
        app.exec('return document.readyState === "complete" && document.querySelector(".sa-toolbar") !== null'),
      );
      if (!ownCapture) await app.captureSettled(before);
    },
    // Waits for the capture started by a page life (the `seen`-th run of the
    // default tool) to end and give the window back.
    captureSettled: async (seen = 0) => {
      await until('the start-up capture', () => countLines(captures) > seen);
      await until('the window back after the capture', () => mainWindowId(pid));
    },
    // The web view paints its first frame a while after the page has loaded:
    // waits until a point below the menu bar no longer shows the bare window.
    whenPainted: async () => {
      const geometry = windowGeometry(await app.windowId());
      await until('the page on screen', () => pixelAt(geometry.x + 600, geometry.y + 60) !== BARE_WINDOW);
    },
    // Real input through the driver: clicks and key strokes reach the page
    // as trusted events, one per character.
    find: async (css) => {
      const found = await request('POST', `${sid}/element`, { using: 'css selector', value: css });
      return found[ELEMENT];
    },
    click: async (css) => request('POST', `${sid}/element/${await app.find(css)}/click`, {}),
    // A mouse press at `start`, `steps` moves to `end` and a release (client
    // pixels of the page), as real input through the driver.
    pointerStroke: (start, end, steps = 10) => {
      const at = (k) => ({
        x: Math.round(start.x + ((end.x - start.x) * k) / steps),
        y: Math.round(start.y + ((end.y - start.y) * k) / steps),
      });
      const moves = Array.from({ length: steps }, (_, k) => ({ type: 'pointerMove', duration: 16, ...at(k + 1) }));
      return request('POST', `${sid}/actions`, {
        actions: [
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [{ type: 'pointerMove', duration: 0, ...at(0) }, { type: 'pointerDown', button: 0 }, ...moves, { type: 'pointerUp', button: 0 }],
          },
        ],
      });
    },
    type: async (css, text) => request('POST', `${sid}/element/${await app.find(css)}/value`, { text }),
    // Input sources acting tick by tick side by side (a key pressed while
    // the mouse button is held), as WebDriver actions.
    actions: (actions) => request('POST', `${sid}/actions`, { actions }),
    stderr: () => (existsSync(join(runDir, 'stderr')) ? readFileSync(join(runDir, 'stderr'), 'utf8') : ''),
    setWindowRect: (rect) => request('POST', `${sid}/window/rect`, rect),
    windowId: () => until('the main window', () => mainWindowId(pid)),
    close: async () => {
      // Only a markleaf that is still running (its launcher has not recorded
      // an exit status), so a reused pid is never hit.
      if (!existsSync(join(runDir, 'status'))) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {}
      }
      driver.kill('SIGTERM');
      await new Promise((ok) => (driver.exitCode === null ? driver.once('exit', ok) : ok()));
    },
  };
  await until('the page to load', () =>
    app.exec('return document.readyState === "complete" && typeof window.__SHELL_INTERNALS__ === "object"'),
  );
  if (!ownCapture) await app.captureSettled();
  return app;
}

// GTK's window background, seen where the web view has not painted yet.
const BARE_WINDOW = '246,245,244';
// The W3C WebDriver key for element references.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
// The WebDriver key code of Backspace, for `app.type`.
export const BACKSPACE = '\uE003';

function x(tool, ...args) {
  return execFileSync(tool, args, { encoding: 'utf8' });
}

// The visible top-level window of `pid` titled Markleaf (GTK's hidden leader
// window carries the same title but is never mapped).
function mainWindowId(pid) {
  let ids;
  try {
    ids = x('xdotool', 'search', '--onlyvisible', '--pid', String(pid), '--name', '^Markleaf$').trim().split('\n');
  } catch {
    return null;
  }
  return ids.length === 1 && ids[0] ? ids[0] : null;
}

export function visibleMarkleafWindows() {
  try {
    return x('xdotool', 'search', '--onlyvisible', '--name', '^Markleaf$').trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

// Outer position and content size of an X window.
export function windowGeometry(id) {
  const info = x('xwininfo', '-id', id);
  const read = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
  return { x: read('Absolute upper-left X'), y: read('Absolute upper-left Y'), width: read('Width'), height: read('Height') };
}

export function moveWindow(id, left, top) {
  x('xdotool', 'windowmove', '--sync', id, String(left), String(top));
}

export function minimumSizeHint(id) {
  const hints = x('xprop', '-id', id, 'WM_NORMAL_HINTS');
  const match = /program specified minimum size: (\d+) by (\d+)/.exec(hints);
  return match ? { width: Number(match[1]), height: Number(match[2]) } : null;
}

export function screenshot(path) {
  x('import', '-window', 'root', path);
}

// The screen lags the page's DOM by a few frames: capture until two captures
// in a row agree, so the picture shows what the page last rendered.
export async function screenshotWhenStill(path, timeoutMs = 5000) {
  let previous = null;
  const end = Date.now() + timeoutMs;
  for (;;) {
    await sleep(250);
    screenshot(path);
    const bytes = readFileSync(path);
    if ((previous && bytes.equals(previous)) || Date.now() > end) return;
    previous = bytes;
  }
}

// The colour of one screen pixel, as "r,g,b" (0-255).
export function pixelAt(left, top) {
  const text = x('import', '-window', 'root', '-crop', `1x1+${left}+${top}`, '-depth', '8', 'txt:-');
  const match = /\((\d+),(\d+),(\d+)/.exec(text.split('\n')[1]);
  return match ? `${match[1]},${match[2]},${match[3]}` : null;
}

export { until };
