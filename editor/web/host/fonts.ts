// The sixteen font faces that texts draw with, keyed as the core names them
// ("penvas_draw", "penvas_draw_bold", ... "penvas_mono_italic_bold"). The
// files ship with the page under assets/fonts/ (tools/build-page.mjs copies
// them there), so URLs are relative to the page and nothing is fetched from
// elsewhere.

export const FONT_FAMILIES = ['draw', 'sans', 'serif', 'mono'] as const;
export type FontFamilyName = (typeof FONT_FAMILIES)[number];

export interface FontFace {
  key: string;
  family: string; // CSS family name, e.g. "penvas_draw"
  weight: 'normal' | 'bold';
  style: 'normal' | 'italic';
}

const VARIANTS = [
  { suffix: '', weight: 'normal', style: 'normal' },
  { suffix: '_bold', weight: 'bold', style: 'normal' },
  { suffix: '_italic', weight: 'normal', style: 'italic' },
  { suffix: '_italic_bold', weight: 'bold', style: 'italic' },
] as const;

export const FONT_FACES: readonly FontFace[] = FONT_FAMILIES.flatMap((family) =>
  VARIANTS.map((v) => ({ key: `penvas_${family}${v.suffix}`, family: `penvas_${family}`, weight: v.weight, style: v.style })),
);

export const FONT_URLS: Record<string, string> = Object.fromEntries(
  FONT_FACES.map((face) => [face.key, `assets/fonts/${face.key}.woff2`]),
);

// What the browser falls back to while a face loads or for glyphs it lacks.
export const FONT_FALLBACKS: Record<FontFamilyName, string> = {
  draw: 'sans-serif',
  sans: 'sans-serif',
  serif: 'serif',
  mono: 'monospace',
};

// The CSS font-family list for a family name ("draw") or a face family
// ("penvas_draw"). Any other list (the frame heading's "Inter, sans-serif")
// is already CSS and is used as it is, so that text is measured in the font
// it is drawn in.
export function fontStack(family: string): string {
  const name = family.replace(/^penvas_/, '') as FontFamilyName;
  if (!(FONT_FAMILIES as readonly string[]).includes(name)) return family;
  return `"penvas_${name}", ${FONT_FALLBACKS[name]}`;
}

// @font-face rules for the faces; `urlFor` maps a face key to its address.
// The regular faces are declared at weight 400 so that plain text (weight
// normal) picks them exactly, even where the file is a medium cut.
export function fontFaceCss(urlFor: (key: string) => string = (key) => FONT_URLS[key] ?? ''): string {
  return FONT_FACES.map(
    (face) =>
      `@font-face{font-family:"${face.family}";font-style:${face.style};font-weight:${face.weight === 'bold' ? 700 : 400};` +
      `font-display:block;src:url("${urlFor(face.key)}") format("woff2");}`,
  ).join('\n');
}

const STYLE_ID = 'penvas-font-faces';
let loading: Promise<void> | null = null;
const loadedListeners = new Set<() => void>();

// Adds the @font-face rules to the document once and starts loading every
// face. The promise settles when all faces have loaded (or failed: a missing
// face leaves the fallback, which is no reason to stop the page).
export function installFontFaces(doc: Document = document): Promise<void> {
  if (loading && doc.getElementById(STYLE_ID)) return loading;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  // Relative URLs in a style element resolve against the document.
  style.textContent = fontFaceCss((key) => new URL(FONT_URLS[key] ?? '', doc.baseURI).href);
  doc.head.appendChild(style);
  loading = Promise.all(
    FONT_FACES.map((face) =>
      doc.fonts.load(`${face.style} ${face.weight} 16px "${face.family}"`).then(
        (faces) => {
          if (faces.length === 0) console.warn(`[penvas] font face ${face.key} did not load`);
        },
        () => console.warn(`[penvas] font face ${face.key} failed to load`),
      ),
    ),
  ).then(() => {
    for (const listener of [...loadedListeners]) listener();
  });
  return loading;
}

// True once every face has finished loading.
export function fontsLoaded(doc: Document = document): boolean {
  return FONT_FACES.every((face) => doc.fonts.check(`${face.style} ${face.weight} 16px "${face.family}"`));
}

// Called when the faces finish loading, so measured texts can be measured again.
export function onFontsLoaded(listener: () => void): () => void {
  loadedListeners.add(listener);
  return () => loadedListeners.delete(listener);
}
