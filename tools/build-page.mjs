// Builds the page into one folder that the asset table embeds:
//   node tools/build-page.mjs --wasm DIR --out DIR
// Generates the core's API declarations from the built core
// (tools/gen-core-api.mjs), bundles the TypeScript with esbuild, copies
// static files and the penvas WebAssembly module, and writes OUT.manifest beside the folder (sha256 and
// path per file), rewritten only when it changes, so the native build
// regenerates the asset table exactly when the page changed.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, relative, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { writeCoreApi } from './gen-core-api.mjs';
import { writeIconSpriteModule } from './icon-sprite.mjs';

const root = resolve(new URL('..', import.meta.url).pathname);
const { values } = parseArgs({ options: { wasm: { type: 'string' }, out: { type: 'string' } } });
const out = resolve(values.out ?? join(root, 'build/page'));
const wasmDir = resolve(values.wasm ?? join(root, 'build/wasm/penvas'));

// Build-time settings from the environment:
//   MARKLEAF_SITE_URL   the maker's web site (http or https, no path), asked
//                       once per desktop start for a newer version; unset, the
//                       page makes no request at all.
//   MARKLEAF_TEST_HOOKS "1" exposes the page state on window for the
//                       end-to-end tests; never set for a shipped page.
function siteUrl() {
  const text = (process.env.MARKLEAF_SITE_URL ?? '').trim();
  if (text === '') return '';
  const url = new URL(text);
  if (url.protocol !== 'https:' && url.protocol !== 'http:') throw new Error(`MARKLEAF_SITE_URL must be http(s): ${text}`);
  return url.origin;
}
const define = {
  __MARKLEAF_SITE_URL__: JSON.stringify(siteUrl()),
  __MARKLEAF_TEST_HOOKS__: JSON.stringify(process.env.MARKLEAF_TEST_HOOKS === '1'),
};

// The core's API declarations come from the core being bundled; the icon
// sprite travels inside the script.
await writeCoreApi({ wasmDir });
writeIconSpriteModule(join(root, 'editor/web/generated/icon_sprite.ts'));

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

await build({
  entryPoints: { app: join(root, 'page/main.tsx') },
  bundle: true,
  format: 'esm',
  target: ['es2022', 'safari16'],
  outdir: out,
  minify: process.env.MARKLEAF_NO_MINIFY !== "1",
  sourcemap: false,
  jsx: 'automatic',
  jsxImportSource: 'preact',
  define,
  loader: { '.woff2': 'file', '.svg': 'file' },
  assetNames: 'assets/[name]-[hash]',
  legalComments: 'none',
  logLevel: 'warning',
});

// The two bridge wrapper modules stay separate files, served as they are.
await build({
  entryPoints: { 'shell/core': join(root, 'page/shell/core.ts'), 'shell/dialog': join(root, 'page/shell/dialog.ts') },
  bundle: false,
  format: 'esm',
  target: ['es2022'],
  outdir: out,
  logLevel: 'warning',
});

cpSync(join(root, 'page/static'), out, { recursive: true });

// The page holds a bridge that writes files, so it runs only its own code:
// scripts from the app alone (WebAssembly compiled, never eval), pictures,
// fonts and media from itself or from data: and blob: URLs (imports,
// exports), requests to itself plus the maker's site when the build asks it
// for updates, and no plugins, frames, form posts or other base URL.
function contentSecurityPolicy(site) {
  const local = ["'self'", 'data:', 'blob:'];
  return [
    "default-src 'self'",
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self' 'unsafe-inline'",
    `img-src ${local.join(' ')}`,
    `font-src ${local.join(' ')}`,
    `media-src ${local.join(' ')}`,
    `connect-src ${[...local, ...(site ? [site] : [])].join(' ')}`,
    "object-src 'none'",
    "frame-src 'none'",
    "worker-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}
const indexPath = join(out, 'index.html');
const indexHtml = readFileSync(indexPath, 'utf8');
const policyTag = `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy(siteUrl())}" />`;
if (!indexHtml.includes('<meta charset="utf-8" />')) throw new Error('index.html lost its charset line');
writeFileSync(indexPath, indexHtml.replace('<meta charset="utf-8" />', `<meta charset="utf-8" />\n    ${policyTag}`));
for (const name of ['penvas.js', 'penvas.wasm']) {
  const from = join(wasmDir, name);
  if (!existsSync(from)) throw new Error(`missing ${from}: build the WebAssembly core first`);
  cpSync(from, join(out, name));
}

// The sixteen text faces, one WOFF2 file per face key (editor/web/host/fonts.ts
// gives their URLs): the latin cuts of the packages, regular and bold of the
// hand-drawn family, medium and bold of the three Plex families.
const fontDir = join(out, 'assets/fonts');
mkdirSync(fontDir, { recursive: true });
const fontFamilies = {
  draw: ['shantell-sans', 400],
  sans: ['ibm-plex-sans', 500],
  serif: ['ibm-plex-serif', 500],
  mono: ['ibm-plex-mono', 500],
};
for (const [family, [pkg, regular]] of Object.entries(fontFamilies)) {
  for (const [suffix, weight, style] of [
    ['', regular, 'normal'],
    ['_bold', 700, 'normal'],
    ['_italic', regular, 'italic'],
    ['_italic_bold', 700, 'italic'],
  ]) {
    const from = join(root, `node_modules/@fontsource/${pkg}/files/${pkg}-latin-${weight}-${style}.woff2`);
    if (!existsSync(from)) throw new Error(`missing font file ${from}`);
    cpSync(from, join(fontDir, `penvas_${family}${suffix}.woff2`));
  }
}

const files = [];
const walk = (dir) => {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else files.push(path);
  }
};
walk(out);
const manifest = files
  .map((path) => `${createHash('sha256').update(readFileSync(path)).digest('hex')}  /${relative(out, path)}`)
  .join('\n');
const manifestPath = `${out}.manifest`;
if (!existsSync(manifestPath) || readFileSync(manifestPath, 'utf8') !== manifest + '\n') {
  writeFileSync(manifestPath, manifest + '\n');
}
