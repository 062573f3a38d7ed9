// How much one paste may ask of the page. Laying out text and building rich
// text from markup grow with what was pasted, and a clipboard can hold
// megabytes of either; beyond these a paste is refused with a reason rather
// than holding the page for minutes. The core bounds pasted content the same
// way (its text, segments and nesting).

// Characters of text, in a text paste or made from markup.
export const MAX_PASTED_TEXT = 100_000;
// Elements of pasted markup (other than this program's own payload).
export const MAX_PASTED_ELEMENTS = 10_000;

const grouped = (n: number) => n.toLocaleString('en-US');

export function textTooLong(length: number): string {
  return `The text is too long to paste: ${grouped(length)} characters, at most ${grouped(MAX_PASTED_TEXT)}.`;
}

export function markupTooLarge(elements: number): string {
  return `The pasted markup is too large: ${grouped(elements)} elements, at most ${grouped(MAX_PASTED_ELEMENTS)}.`;
}

// The number of tags the markup opens, counted without parsing it: an upper
// bound on its elements that costs one pass over the text.
export function tagCount(html: string): number {
  let count = 0;
  for (let at = html.indexOf('<'); at >= 0; at = html.indexOf('<', at + 1)) {
    const next = html.charCodeAt(at + 1);
    // A letter starts an element; "</", "<!" and a lone "<" do not.
    if ((next >= 65 && next <= 90) || (next >= 97 && next <= 122)) count += 1;
  }
  return count;
}
