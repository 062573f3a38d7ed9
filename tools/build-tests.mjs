// Bundles the TypeScript unit tests (tests/unit/**/*.test.ts) into
// build/ts-tests as ES modules that Node's test runner runs as they are.
import { build } from 'esbuild';
import { mkdirSync, readdirSync, rmSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';

const root = resolve(new URL('..', import.meta.url).pathname);
const out = join(root, 'build/ts-tests');
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

const entries = [];
const walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (name.endsWith('.test.ts') || name.endsWith('.test.tsx')) entries.push(path);
  }
};
walk(join(root, 'tests/unit'));

if (entries.length > 0) {
  await build({
    entryPoints: entries,
    outbase: join(root, 'tests/unit'),
    outdir: out,
    outExtension: { '.js': '.mjs' },
    bundle: true,
    platform: 'node',
    format: 'esm',
    target: 'node18',
    jsx: 'automatic',
    jsxImportSource: 'preact',
    packages: 'external',
    logLevel: 'warning',
  });
}
