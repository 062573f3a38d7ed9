// Builds the editor's icon sprite: one SVG holding a <symbol> per icon name.
// The page carries it inside its script (editor/web/generated/icon_sprite.ts,
// written by writeIconSpriteModule) and puts it into the document once, where
// each icon is addressed as "#penvas-icon-" + name; the CLI writes the plain
// sprite, symbols named by the icon names, for looking at. Most icons are drawn from the outline
// set of @tabler/icons (a devDependency); the style values that set has no
// good picture for (dash, fill, size, arrowheads and a few outlines) are
// drawn here, on the same 24-unit grid and 2-unit stroke.
//   node tools/icon-sprite.mjs OUT.svg     (also imported by build-page.mjs)
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);

// Icon name -> outline icon of the package.
const FROM_PACKAGE = {
  'align-bottom': 'layout-align-bottom',
  'align-center-horizontal': 'layout-align-center',
  'align-center-vertical': 'layout-align-middle',
  'align-left': 'layout-align-left',
  'align-right': 'layout-align-right',
  'align-top': 'layout-align-top',
  alt: 'alt',
  'arrow-arc': 'arrow-rotary-last-right',
  'arrow-cycle': 'arrows-exchange',
  'arrow-elbow': 'corner-up-right',
  'arrow-left': 'arrow-left',
  blob: 'circle-dashed',
  bold: 'bold',
  bookmark: 'bookmark',
  'bring-forward': 'stack-forward',
  'bring-to-front': 'stack-front',
  broken: 'unlink',
  bulletList: 'list',
  'check-circle': 'circle-check',
  check: 'check',
  'chevron-down': 'chevron-down',
  'chevron-left': 'chevron-left',
  'chevron-right': 'chevron-right',
  'chevron-up': 'chevron-up',
  'chevrons-ne': 'chevrons-up-right',
  'chevrons-sw': 'chevrons-down-left',
  'clipboard-copied': 'clipboard-check',
  'clipboard-copy': 'clipboard-copy',
  clipboard: 'clipboard',
  code: 'code',
  color: 'palette',
  comment: 'message-circle',
  corners: 'border-corners',
  crop: 'crop',
  cut: 'cut',
  'cross-2': 'x',
  'cross-circle': 'circle-x',
  disconnected: 'link-off',
  discord: 'brand-discord',
  'distribute-horizontal': 'layout-distribute-horizontal',
  'distribute-vertical': 'layout-distribute-vertical',
  dot: 'point',
  'dots-horizontal': 'dots',
  'dots-vertical': 'dots-vertical',
  download: 'download',
  'drag-handle-dots': 'grip-vertical',
  duplicate: 'copy',
  edit: 'edit',
  'external-link': 'external-link',
  follow: 'eye',
  following: 'eye-check',
  'geo-arrow-down': 'arrow-big-down',
  'geo-arrow-left': 'arrow-big-left',
  'geo-arrow-right': 'arrow-big-right',
  'geo-arrow-up': 'arrow-big-up',
  'geo-check-box': 'square-check',
  'geo-cloud': 'cloud',
  'geo-diamond': 'diamond',
  'geo-ellipse': 'circle',
  'geo-heart': 'heart',
  'geo-hexagon': 'hexagon',
  'geo-octagon': 'octagon',
  'geo-pentagon': 'pentagon',
  'geo-rectangle': 'square',
  'geo-star': 'star',
  'geo-triangle': 'triangle',
  'geo-x-box': 'square-x',
  github: 'brand-github',
  group: 'box-multiple',
  heading: 'heading',
  'help-circle': 'help-circle',
  highlight: 'highlight',
  'horizontal-align-end': 'align-right',
  'horizontal-align-middle': 'align-center',
  'horizontal-align-start': 'align-left',
  'info-circle': 'info-circle',
  italic: 'italic',
  leading: 'line-height',
  link: 'link',
  list: 'list-numbers',
  lock: 'lock',
  manual: 'book',
  menu: 'menu-2',
  minus: 'minus',
  pack: 'packages',
  plus: 'plus',
  'question-mark-circle': 'help-circle',
  'question-mark': 'question-mark',
  redo: 'arrow-forward-up',
  'reset-zoom': 'zoom-reset',
  'rotate-ccw': 'rotate',
  'rotate-cw': 'rotate-clockwise',
  'send-backward': 'stack-backward',
  'send-to-back': 'stack-back',
  'share-1': 'share',
  'spline-cubic': 'vector-spline',
  'stack-horizontal': 'layout-columns',
  'stack-vertical': 'layout-rows',
  'status-offline': 'wifi-off',
  'stretch-horizontal': 'arrow-autofit-width',
  'stretch-vertical': 'arrow-autofit-height',
  strike: 'strikethrough',
  'text-align-center': 'align-center',
  'text-align-left': 'align-left',
  'text-align-right': 'align-right',
  'toggle-off': 'toggle-left',
  'toggle-on': 'toggle-right',
  'tool-arrow': 'arrow-up-right',
  'tool-eraser': 'eraser',
  'tool-frame': 'frame',
  'tool-hand': 'hand-stop',
  'tool-highlight': 'highlight',
  'tool-laser': 'wand',
  'tool-line': 'line',
  'tool-media': 'photo',
  'tool-note': 'note',
  'tool-pencil': 'pencil',
  'tool-pointer': 'pointer',
  'tool-redact': 'eye-off',
  'tool-counter': 'circle-number-1',
  'redact-pixelate': 'grid-4x4',
  'redact-blur': 'blur',
  'redact-solid': 'square-rounded',
  'tool-screenshot': 'screenshot',
  'tool-text': 'typography',
  trash: 'trash',
  twitter: 'brand-x',
  underline: 'underline',
  undo: 'arrow-back-up',
  ungroup: 'layers-subtract',
  unlock: 'lock-open',
  'vertical-align-end': 'layout-align-bottom',
  'vertical-align-middle': 'layout-align-middle',
  'vertical-align-start': 'layout-align-top',
  'warning-triangle': 'alert-triangle',
  'zoom-in': 'zoom-in',
  'zoom-out': 'zoom-out',
};

// Icons drawn here: inner markup on the 24-unit grid; strokes inherit the
// symbol's stroke settings, fills use currentColor.
const solid = 'fill="currentColor" stroke="none"';
const head = (tip) => `<path d="M4 12h${tip === 'none' ? 16 : 10}"/>`;
const DRAWN = {
  'arrowhead-none': head('none'),
  'arrowhead-arrow': `${head()}<path d="M14 12h6M15 7l5 5l-5 5"/>`,
  'arrowhead-triangle': `${head()}<path ${solid} d="M13 6.5l8 5.5l-8 5.5z"/>`,
  'arrowhead-triangle-inverted': `${head()}<path ${solid} d="M21 6.5l-8 5.5l8 5.5z"/>`,
  'arrowhead-square': `${head()}<rect ${solid} x="14" y="8" width="7" height="8" rx="1"/>`,
  'arrowhead-dot': `${head()}<circle ${solid} cx="17.5" cy="12" r="3.5"/>`,
  'arrowhead-diamond': `${head()}<path ${solid} d="M17 7l4.5 5l-4.5 5l-4.5 -5z"/>`,
  'arrowhead-bar': `${head()}<path d="M14 12h6M20 6v12"/>`,
  'dash-draw': '<path d="M3 13c2 -3 4 -3 6 -1s4 2 6 0s4 -2 6 0"/>',
  'dash-dashed': '<path d="M3 12h4M10 12h4M17 12h4"/>',
  'dash-dotted': '<path d="M4 12h.01M8 12h.01M12 12h.01M16 12h.01M20 12h.01" stroke-width="2.5"/>',
  'dash-solid': '<path d="M3 12h18"/>',
  'fill-none': '<rect x="4" y="4" width="16" height="16" rx="3"/>',
  'fill-semi': '<rect x="4" y="4" width="16" height="16" rx="3"/><rect x="4" y="4" width="16" height="16" rx="3" fill="currentColor" fill-opacity=".3" stroke="none"/>',
  'fill-solid': `<rect x="4" y="4" width="16" height="16" rx="3"/><rect ${solid} x="4" y="4" width="16" height="16" rx="3" fill-opacity=".75"/>`,
  'fill-fill': `<rect ${solid} x="3" y="3" width="18" height="18" rx="3"/>`,
  'fill-pattern': '<rect x="4" y="4" width="16" height="16" rx="3"/><path stroke-width="1.5" d="M4 12l8 -8M4 20l16 -16M12 20l8 -8"/>',
  'fill-lined-fill': '<rect x="4" y="4" width="16" height="16" rx="3"/><path stroke-width="1.5" d="M4 9l5 -5M4 15l11 -11M4 20l16 -16M9 20l11 -11M15 20l5 -5"/>',
  'size-small': `<circle ${solid} cx="12" cy="12" r="2.5"/>`,
  'size-medium': `<circle ${solid} cx="12" cy="12" r="4.5"/>`,
  'size-large': `<circle ${solid} cx="12" cy="12" r="6.5"/>`,
  'size-extra-large': `<circle ${solid} cx="12" cy="12" r="9"/>`,
  'spline-line': '<path d="M4 18l6 -10l4 6l6 -9"/>',
  'geo-oval': '<rect x="6" y="3" width="12" height="18" rx="6"/>',
  'geo-rhombus': '<path d="M7 5h14l-4 14h-14z"/>',
  'geo-rhombus-2': '<path d="M3 5h14l4 14h-14z"/>',
  'geo-trapezoid': '<path d="M7 5h10l4 14h-18z"/>',
  'font-draw': '<path d="M4 18c3 -9 5 -13 6 -12s-2 9 0 10s3 -6 4 -5s0 4 2 4s3 -2 4 -2"/>',
  'font-sans': '<path d="M6 19l6 -14l6 14M8.5 14h7"/>',
  'font-serif': '<path d="M6 19l6 -14l6 14M8.5 14h7M4 19h4M16 19h4"/>',
  'font-mono': '<path d="M6 19l6 -14l6 14M8.5 14h7M4 5h4M16 5h4M4 19h4M16 19h4"/>',
  mixed: '<path d="M6 12h.01M12 12h.01M18 12h.01" stroke-width="3"/>',
};

// The names the sprite must hold, in order.
export const ICON_NAMES = [...new Set([...Object.keys(FROM_PACKAGE), ...Object.keys(DRAWN)])].sort();

const escapeAttr = (v) => String(v).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

function packageMarkup(nodes, name) {
  const outline = nodes[name];
  if (!outline) throw new Error(`icon "${name}" is missing from @tabler/icons`);
  return outline
    .map(([tag, attrs]) => `<${tag} ${Object.entries(attrs).map(([k, v]) => `${k}="${escapeAttr(v)}"`).join(' ')}/>`)
    .join('');
}

export function buildIconSprite({ idPrefix = '' } = {}) {
  const nodes = require('@tabler/icons/tabler-nodes-outline.json');
  const symbols = ICON_NAMES.map((name) => {
    const inner = DRAWN[name] ?? packageMarkup(nodes, FROM_PACKAGE[name]);
    return `<symbol id="${idPrefix}${name}" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">${inner}</symbol>`;
  });
  return `<svg xmlns="http://www.w3.org/2000/svg">\n<!-- Outline icons from @tabler/icons (MIT License, Copyright (c) 2020-2026 Paweł Kuna) and our own drawings. -->\n${symbols.join('\n')}\n</svg>\n`;
}

// The prefix keeps the symbols apart from the page's own element ids (menu
// items are named after actions such as "undo").
export const ICON_ID_PREFIX = 'penvas-icon-';

// Writes the sprite as a module exporting its markup; rewritten only when it
// changes, as the core's API declarations are.
export function writeIconSpriteModule(out) {
  const text =
    '// Generated by tools/icon-sprite.mjs: the icon sprite, symbols named "' +
    ICON_ID_PREFIX +
    '" + icon name.\n' +
    `export const ICON_SPRITE = ${JSON.stringify(buildIconSprite({ idPrefix: ICON_ID_PREFIX }))};\n`;
  if (existsSync(out) && readFileSync(out, 'utf8') === text) return false;
  mkdirSync(dirname(out), { recursive: true });
  writeFileSync(out, text);
  return true;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const out = process.argv[2];
  if (!out) throw new Error('usage: node tools/icon-sprite.mjs OUT.svg');
  writeFileSync(out, buildIconSprite());
  console.log(`${ICON_NAMES.length} icons -> ${out}`);
}
