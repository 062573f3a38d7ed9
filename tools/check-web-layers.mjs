// Prints, for each layer folder of the editor's web side (editor/web/<layer>/),
// the other layer folders its files import, and fails on an import that runs
// up, on a folder that is no layer, on the web side importing the page, and
// on any import circle among the files of editor/web and page. Reads the
// sources only: runs before any build.
//   node tools/check-web-layers.mjs [--root DIR]
import { readdirSync, readFileSync, statSync, existsSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { root: { type: 'string' } } });
const root = resolve(values.root ?? new URL('..', import.meta.url).pathname);
const web = 'editor/web';

// Bottom up; each layer names the layers below it that it may import. The
// files directly in editor/web (the entry point and the mount that puts the
// canvas and the interface together) sit above them all.
const LAYERS = [
  ['generated', []],
  ['host', ['generated']],
  ['canvas', ['host', 'generated']],
  ['clipboard', ['canvas', 'host', 'generated']],
  ['export', ['host', 'generated']],
  ['ui', ['clipboard', 'export', 'canvas', 'host', 'generated']],
];
const TOP = '(top)';
const allowed = new Map(LAYERS);
allowed.set(TOP, LAYERS.map(([name]) => name));

const SOURCE = /\.(ts|tsx)$/;

function sources(dir) {
  const out = [];
  for (const name of readdirSync(join(root, dir))) {
    const path = join(dir, name);
    if (statSync(join(root, path)).isDirectory()) out.push(...sources(path));
    else if (SOURCE.test(name)) out.push(path);
  }
  return out;
}

// Every module a file names: static imports and re-exports (types too: a
// circle of types is a circle a reader has to untangle all the same) and
// dynamic imports.
const SPECIFIER = /(?:^|[\s;])(?:import|export)\s[^'"`;]*?\sfrom\s*['"]([^'"]+)['"]|(?:^|[\s;])import\s*['"]([^'"]+)['"]|\bimport\(\s*['"]([^'"]+)['"]\s*\)/gm;

function stripComments(text) {
  return text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:'"`\\])\/\/.*$/gm, '$1');
}

// The file a relative specifier names, or null for a package.
function resolveImport(from, specifier) {
  if (!specifier.startsWith('.')) return null;
  // Style sheets and other files the bundler takes as they are.
  if (/\.(css|svg|json|woff2)$/.test(specifier)) return null;
  const base = join(dirname(from), specifier).replace(/\.js$/, '');
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')]) {
    if (SOURCE.test(candidate) && existsSync(join(root, candidate))) return candidate;
  }
  // Generated files may not exist before the first build.
  if (base.startsWith(`${web}/generated/`)) return `${base}.ts`;
  return `?${base}`;
}

const files = [...sources(web), ...sources('page')];
const graph = new Map();
const problems = [];
for (const file of files) {
  const text = stripComments(readFileSync(join(root, file), 'utf8'));
  const targets = new Set();
  for (const match of text.matchAll(SPECIFIER)) {
    const target = resolveImport(file, match[1] ?? match[2] ?? match[3]);
    if (target === null) continue;
    if (target.startsWith('?')) problems.push(`${file}: imports ${target.slice(1)}, which is no source file`);
    else targets.add(target);
  }
  graph.set(file, [...targets]);
}

const layerOf = (file) => {
  const parts = relative(web, file).split('/');
  return parts.length === 1 ? TOP : parts[0];
};

// --- the web side's layers ------------------------------------------------------
const uses = new Map([...allowed.keys()].map((name) => [name, new Set()]));
for (const dir of readdirSync(join(root, web))) {
  if (statSync(join(root, web, dir)).isDirectory() && !allowed.has(dir)) {
    problems.push(`${web}/${dir}: not a layer (add it to LAYERS in tools/check-web-layers.mjs)`);
  }
}
for (const [file, targets] of graph) {
  if (!file.startsWith(`${web}/`)) continue;
  const layer = layerOf(file);
  for (const target of targets) {
    if (!target.startsWith(`${web}/`)) {
      problems.push(`${file}: imports ${target}; the web side never reaches into the page`);
      continue;
    }
    const other = layerOf(target);
    if (other === layer) continue;
    const ok = allowed.get(layer)?.includes(other) ?? false;
    uses.get(layer)?.add(ok ? other : `${other}(UP)`);
    if (!ok) problems.push(`${file}: imports ${target}, which runs up (${layer} -> ${other})`);
  }
}
for (const [name] of [...LAYERS, [TOP]]) {
  const used = [...(uses.get(name) ?? [])].sort();
  console.log(`${name.padEnd(9)} -> ${used.length > 0 ? used.join(' ') : '(nothing)'}`);
}

// --- circles among files (Tarjan's strongly connected components) -----------------
let counter = 0;
const index = new Map();
const low = new Map();
const stack = [];
const onStack = new Set();
const circles = [];
function visit(file) {
  index.set(file, counter);
  low.set(file, counter);
  counter += 1;
  stack.push(file);
  onStack.add(file);
  for (const target of graph.get(file) ?? []) {
    if (!graph.has(target)) continue;
    if (!index.has(target)) {
      visit(target);
      low.set(file, Math.min(low.get(file), low.get(target)));
    } else if (onStack.has(target)) {
      low.set(file, Math.min(low.get(file), index.get(target)));
    }
  }
  if (low.get(file) !== index.get(file)) return;
  const component = [];
  let member;
  do {
    member = stack.pop();
    onStack.delete(member);
    component.push(member);
  } while (member !== file);
  if (component.length > 1 || (graph.get(file) ?? []).includes(file)) circles.push(component.sort());
}
for (const file of graph.keys()) if (!index.has(file)) visit(file);
for (const circle of circles) problems.push(`import circle: ${circle.join(' <-> ')}`);
console.log(`circles   -> ${circles.length === 0 ? '(none)' : circles.length} among ${graph.size} files of ${web} and page`);

for (const problem of problems) console.error(`  ${problem}`);
if (problems.length > 0) {
  console.error('check-web-layers: imports that run up, circles or folders outside the layers (above)');
  process.exit(1);
}
