import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

// Runs the checker on a tree of the given files (path → source).
function check(files: Record<string, string>) {
  const root = mkdtempSync(join(tmpdir(), 'web-layers-'));
  try {
    for (const [path, text] of Object.entries(files)) {
      mkdirSync(dirname(join(root, path)), { recursive: true });
      writeFileSync(join(root, path), text);
    }
    const run = spawnSync(process.execPath, ['tools/check-web-layers.mjs', '--root', root], { encoding: 'utf8' });
    return { status: run.status, out: run.stdout, err: run.stderr };
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}

const layered = {
  'editor/web/host/core.ts': "export const core = 1;\n",
  'editor/web/canvas/draw.ts': "import { core } from '../host/core';\nexport const draw = core;\n",
  'editor/web/ui/panel.tsx': "import { draw } from '../canvas/draw';\nexport const panel = draw;\n",
  'editor/web/index.ts': "export { panel } from './ui/panel';\n",
  'page/main.ts': "import { panel } from '../editor/web/index.js';\nimport './app.css';\nvoid panel;\n",
};

test('the web layers pass when every import runs down, and fail on one that runs up or on a circle', () => {
  const clean = check(layered);
  assert.equal(clean.status, 0, clean.err);
  assert.match(clean.out, /ui\s+-> canvas\n/);

  const broken = check({
    ...layered,
    // The canvas reaching for the interface above it.
    'editor/web/canvas/draw.ts': "import { core } from '../host/core';\nimport type { panel } from '../ui/panel';\nexport const draw = core;\n",
    'page/a.ts': "import { b } from './state/b.js';\nexport const a = b;\n",
    'page/state/b.ts': "import type { a } from '../a.js';\nexport const b = 1;\n",
    'editor/web/extras/more.ts': "export const more = 1;\n",
  });
  assert.equal(broken.status, 1);
  assert.match(broken.out, /canvas\s+-> host ui\(UP\)/);
  assert.match(broken.err, /editor\/web\/canvas\/draw\.ts: imports editor\/web\/ui\/panel\.tsx, which runs up \(canvas -> ui\)/);
  assert.match(broken.err, /import circle: page\/a\.ts <-> page\/state\/b\.ts/);
  assert.match(broken.err, /editor\/web\/extras: not a layer/);
});
