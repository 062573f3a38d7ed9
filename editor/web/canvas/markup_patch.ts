// A shape dragged along (an arrow following the box it is bound to) gets
// new markup every frame that differs from the last only in attribute
// values: path data, clip boxes, label positions. Parsing it again through
// innerHTML rebuilt every element of the shape per frame, the largest part
// of such a frame; instead the elements stay and only the values that
// changed are set.
//
// `readMarkup` reads the markup the core writes (elements, double-quoted
// attributes, text) into the order of its elements and a key of everything
// but the attribute values; two markups with the same key parse into the
// same elements, so the second can be laid over the elements of the first.
// Anything else it does not vouch for (comments, unquoted or valueless
// attributes, entities it does not know) reads as null, and the caller
// parses such markup the ordinary way.

export interface MarkupLayout {
  // Tag names, attribute names and texts, in order.
  readonly key: string;
  // Per element in document order: its tag name and its attributes.
  readonly elements: readonly MarkupElement[];
}

export interface MarkupElement {
  readonly tag: string;
  readonly names: readonly string[];
  // Attribute values with their character references resolved.
  readonly values: readonly string[];
}

const OPEN_OR_CLOSE = /<(\/?)([A-Za-z][\w:.-]*)((?:\s+[^\s"'=<>`/]+="[^"]*")*)\s*(\/?)>/y;
const ATTRIBUTE = /\s+([^\s"'=<>`/]+)="([^"]*)"/g;
const REFERENCE = /&(?:(amp|lt|gt|quot|apos)|#(\d+)|#[xX]([0-9a-fA-F]+));/g;
const NAMED: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

export function readMarkup(markup: string): MarkupLayout | null {
  const elements: MarkupElement[] = [];
  const key: string[] = [];
  let at = 0;
  while (at < markup.length) {
    const lt = markup.indexOf('<', at);
    const textEnd = lt < 0 ? markup.length : lt;
    if (textEnd > at) {
      // Texts belong to the key whole: a changed text is parsed again.
      key.push(`#${textEnd - at}:`, markup.slice(at, textEnd));
    }
    if (lt < 0) break;
    OPEN_OR_CLOSE.lastIndex = lt;
    const tag = OPEN_OR_CLOSE.exec(markup);
    if (!tag) return null;
    // Every group takes part in a match (perhaps empty).
    const [whole, closing, name, attributes, selfClosing] = tag;
    at = lt + whole.length;
    if (closing) {
      if (attributes || selfClosing) return null;
      key.push(`</${name}>`);
      continue;
    }
    const names: string[] = [];
    const values: string[] = [];
    for (const attribute of attributes.matchAll(ATTRIBUTE)) {
      const value = resolveReferences(attribute[2]!);
      if (value === null) return null;
      names.push(attribute[1]!);
      values.push(value);
    }
    key.push(`<${name} ${names.join(' ')}${selfClosing}>`);
    elements.push({ tag: name, names, values });
  }
  return { key: key.join(''), elements };
}

// The value as the parser reads it, or null when it holds an ampersand
// that starts no reference read here, or a code point the parser would
// replace rather than take as it is.
function resolveReferences(value: string): string | null {
  if (!value.includes('&')) return value;
  if (value.replace(REFERENCE, '').includes('&')) return null;
  let refused = false;
  const resolved = value.replace(REFERENCE, (_whole, named: string | undefined, decimal: string | undefined, hex: string | undefined) => {
    if (named) return NAMED[named]!;
    const code = decimal !== undefined ? Number.parseInt(decimal, 10) : Number.parseInt(hex!, 16);
    const plain = (code >= 0x20 && code < 0x7f) || (code > 0x9f && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff)) || code === 0x9 || code === 0xa;
    if (!plain) refused = true;
    return plain ? String.fromCodePoint(code) : '';
  });
  return refused ? null : resolved;
}

// Whether `elements` (an element's descendants in document order, as the
// parser made them from the markup read as `layout`) match it one to one,
// so that later markup of the same key can be laid over them.
export function matchesParsed(layout: MarkupLayout, elements: ArrayLike<Element>): boolean {
  if (elements.length !== layout.elements.length) return false;
  for (let i = 0; i < elements.length; i++) {
    const element = elements[i]!;
    const read = layout.elements[i]!;
    if (element.localName.toLowerCase() !== read.tag.toLowerCase()) return false;
    for (let j = 0; j < read.names.length; j++) {
      if (element.getAttribute(read.names[j]!) !== read.values[j]) return false;
    }
  }
  return true;
}

// Sets on `elements` the attribute values of `next` that differ from
// `previous`; both have the key `elements` were parsed from.
export function patchAttributes(elements: ArrayLike<Element>, previous: MarkupLayout, next: MarkupLayout): void {
  for (let i = 0; i < next.elements.length; i++) {
    const before = previous.elements[i]!.values;
    const after = next.elements[i]!;
    for (let j = 0; j < after.values.length; j++) {
      if (after.values[j] !== before[j]) elements[i]!.setAttribute(after.names[j]!, after.values[j]!);
    }
  }
}
