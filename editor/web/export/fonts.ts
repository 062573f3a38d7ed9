// @font-face rules with the font files inlined, so an exported SVG draws its
// text in the editor's faces wherever it is opened or rasterised.
import { fetchAsDataUrl } from './fetch-cache';

export interface FontFaceDescriptor {
  family: string;
  weight: 'normal' | 'bold';
  style: 'normal' | 'italic';
}

// "penvas_draw_italic_bold" → family "penvas_draw", italic, bold.
export function describeFace(key: string): FontFaceDescriptor {
  let family = key;
  let weight: FontFaceDescriptor['weight'] = 'normal';
  let style: FontFaceDescriptor['style'] = 'normal';
  for (;;) {
    if (family.endsWith('_bold')) {
      weight = 'bold';
      family = family.slice(0, -'_bold'.length);
    } else if (family.endsWith('_italic')) {
      style = 'italic';
      family = family.slice(0, -'_italic'.length);
    } else {
      return { family, weight, style };
    }
  }
}

export function fontFaceRule(face: FontFaceDescriptor, dataUrl: string): string {
  // The family name is ours (letters and underscores), so quoting is enough.
  return (
    `@font-face{font-family:"${face.family}";font-style:${face.style};font-weight:${face.weight === 'bold' ? 700 : 400};` +
    `src:url(${dataUrl}) format("woff2")}`
  );
}

// One <style> element per face used; a face without a known file, or whose
// file cannot be fetched, gets an empty data URL and the text falls back to
// the family's generic font.
export async function fontFaceStyles(faces: readonly string[], urls: Readonly<Record<string, string>>): Promise<string> {
  const rules = await Promise.all(
    faces.map(async (key) => {
      const url = urls[key];
      const data = url === undefined ? 'data:,' : await fetchAsDataUrl(url);
      return `<style>${fontFaceRule(describeFace(key), data)}</style>`;
    }),
  );
  return rules.join('');
}

// Puts `markup` at the start of the document's `defs`; the core always writes
// the root element followed by one `defs` element.
export function insertIntoDefs(svg: string, markup: string): string {
  if (markup === '') return svg;
  const at = svg.indexOf('<defs>');
  if (at < 0) throw new Error('The exported SVG has no defs element');
  const cut = at + '<defs>'.length;
  return svg.slice(0, cut) + markup + svg.slice(cut);
}
