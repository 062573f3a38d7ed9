// Builds a variant of the page into a temporary folder with build-time
// settings from `env` (MARKLEAF_SITE_URL, MARKLEAF_TEST_HOOKS), next to the
// WebAssembly core of the regular build.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const root = resolve(new URL('../../..', import.meta.url).pathname);

export function buildPageVariant(env) {
  const parent = mkdtempSync(join(tmpdir(), 'markleaf-page-'));
  const dir = join(parent, 'page');
  execFileSync(
    process.execPath,
    [join(root, 'tools/build-page.mjs'), '--wasm', join(root, 'build/wasm/penvas'), '--out', dir],
    { env: { ...process.env, MARKLEAF_SITE_URL: '', MARKLEAF_TEST_HOOKS: '', ...env }, stdio: 'inherit' },
  );
  return { dir, remove: () => rmSync(parent, { recursive: true, force: true }) };
}
