// A private session bus for one test, and the stand-in screenshot portal on
// it (portal-stand-in.py). The bus activates nothing: only what the test
// starts is on it.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

const standIn = resolve(new URL('./portal-stand-in.py', import.meta.url).pathname);

// Resolves with the first stdout line of `child` that `test` accepts.
function firstLine(child, what, test = () => true) {
  return new Promise((ok, fail) => {
    let seen = '';
    const onData = (chunk) => {
      seen += chunk;
      const line = seen.split('\n').slice(0, -1).find(test);
      if (line !== undefined) {
        child.stdout.off('data', onData);
        ok(line.trim());
      }
    };
    child.stdout.setEncoding('utf8').on('data', onData);
    child.once('exit', (code) => fail(new Error(`${what} exited (${code}) before it was ready`)));
  });
}

const stopped = (child) =>
  new Promise((ok) => {
    if (child.exitCode !== null || child.signalCode !== null) return ok();
    child.once('exit', ok);
    child.kill('SIGTERM');
  });

// Starts a bus whose socket lies in `dir`. Returns its address and `stop`.
export async function startPrivateBus(dir) {
  const config = join(dir, 'bus.conf');
  writeFileSync(
    config,
    `<busconfig>
  <type>session</type>
  <listen>unix:dir=${dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  // Its stderr only ever says it may not raise its file limit here.
  const daemon = spawn('dbus-daemon', [`--config-file=${config}`, '--nofork', '--print-address'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await firstLine(daemon, 'dbus-daemon');
  return { address, stop: () => stopped(daemon) };
}

// Debian's python3 (python3-gi); another python3 first on PATH lacks it.
// Starts the stand-in portal on the bus at `address`, its state in `dir`
// (see portal-stand-in.py). `setMode` picks the next answers; `calls` lists
// the Screenshot calls so far.
export async function startPortalStandIn(address, dir, mode = 'png') {
  mkdirSync(dir, { recursive: true });
  const setMode = (next) => writeFileSync(join(dir, 'mode'), next);
  setMode(mode);
  const child = spawn('/usr/bin/python3', [standIn, dir], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await firstLine(child, 'the stand-in portal', (line) => line === 'ready');
  const callsFile = join(dir, 'calls');
  return {
    setMode,
    calls: () =>
      existsSync(callsFile) ? readFileSync(callsFile, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line)) : [],
    stop: () => stopped(child),
  };
}
