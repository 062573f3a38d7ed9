// Builds a second markleaf whose embedded page was built with other
// build-time settings (MARKLEAF_SITE_URL…). The app only ever serves the page
// compiled into it, so a page variant needs its own executable. Compiling the
// shell a second time costs minutes; instead this replays the regular build's
// own last steps (from `ninja -t commands markleaf-app`) with the variant's asset
// table swapped in: generate the table, compile it, link. Every other object
// is the regular build's, so the result is the real app but for its page.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { buildPageVariant } from './page-build.mjs';

const root = resolve(new URL('../../..', import.meta.url).pathname);
const nativeDir = join(root, 'build/native');
const ASSET_OBJECT = 'shell/CMakeFiles/markleaf_assets.dir/asset_table_data.cpp.o';
const ASSET_LIBRARY = 'shell/libmarkleaf_assets.a';

function buildCommand(lines, what, test) {
  const found = lines.filter(test);
  if (found.length !== 1) throw new Error(`build/native: expected one ${what} command, found ${found.length}`);
  return found[0];
}

// Swaps every occurrence of `from` for `to` in a shell command line.
const swap = (command, from, to) => command.split(from).join(to);

// `env` holds the page's build-time settings. Returns the executable's path
// and a function that removes everything made for it.
export function buildAppVariant(env) {
  const page = buildPageVariant(env);
  const dir = mkdtempSync(join(tmpdir(), 'markleaf-variant-'));
  const lines = execFileSync('ninja', ['-C', nativeDir, '-t', 'commands', 'markleaf-app'], { encoding: 'utf8' }).split('\n');
  const compile = buildCommand(lines, 'asset table compile', (l) => l.includes(` -o ${ASSET_OBJECT} -c `));
  const link = buildCommand(lines, 'markleaf-app link', (l) => / -o markleaf-app( |$)/.test(l));

  const source = join(dir, 'asset_table_data.cpp');
  const object = join(dir, 'asset_table_data.o');
  const binary = join(dir, 'markleaf-app');
  execFileSync(join(nativeDir, 'tools/asset_table_gen'), [page.dir, source]);
  const run = (command) => execFileSync('sh', ['-c', command], { cwd: nativeDir, stdio: ['ignore', 'ignore', 'inherit'] });
  run(swap(swap(compile, join(nativeDir, 'shell/asset_table_data.cpp'), source), ASSET_OBJECT, object));
  run(swap(swap(link, ` ${ASSET_LIBRARY} `, ` ${object} `), ' -o markleaf-app ', ` -o ${binary} `));
  return {
    binary,
    remove: () => {
      page.remove();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
