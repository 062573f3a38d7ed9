// Rich-text documents (a JSON tree of doc / paragraph / heading / lists /
// text with marks) to editable markup and back, for the text editing element.
// The trees are plain JSON, as the core takes and gives them.
import type { JsonObject } from '../host/types';

export type RichMark = {
  type: string;
  attrs?: JsonObject;
};

export type RichNode = {
  type: string;
  content?: RichNode[];
  attrs?: JsonObject;
  text?: string;
  marks?: RichMark[];
};

export const EMPTY_DOC: RichNode = { type: 'doc', content: [{ type: 'paragraph' }] };

const MARK_TAGS: Record<string, string> = {
  bold: 'strong',
  italic: 'em',
  code: 'code',
  strike: 's',
  underline: 'u',
  highlight: 'mark',
};

const escapeText = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttr = (text: string) => escapeText(text).replace(/"/g, '&quot;');

function inlineToHtml(node: RichNode): string {
  if (node.type === 'hardBreak') return '<br>';
  if (node.type !== 'text') return (node.content ?? []).map(inlineToHtml).join('');
  let html = escapeText(node.text ?? '');
  for (const mark of node.marks ?? []) {
    if (mark.type === 'link') {
      const href = typeof mark.attrs?.href === 'string' ? mark.attrs.href : '';
      html = `<a href="${escapeAttr(href)}">${html}</a>`;
    } else {
      const tag = MARK_TAGS[mark.type];
      if (tag) html = `<${tag}>${html}</${tag}>`;
    }
  }
  return html;
}

function blockToHtml(node: RichNode): string {
  const inner = (node.content ?? []).map(node.type === 'paragraph' || node.type === 'heading' ? inlineToHtml : blockToHtml).join('');
  switch (node.type) {
    case 'paragraph':
      // An empty paragraph still takes a line.
      return `<p dir="auto">${inner === '' ? '<br>' : inner}</p>`;
    case 'heading': {
      const level = Math.min(6, Math.max(1, Number(node.attrs?.level ?? 1) || 1));
      return `<h${level} dir="auto">${inner === '' ? '<br>' : inner}</h${level}>`;
    }
    case 'bulletList':
      return `<ul>${inner}</ul>`;
    case 'orderedList':
      return `<ol>${inner}</ol>`;
    case 'listItem':
      return `<li>${inner}</li>`;
    default:
      return inner;
  }
}

export function richTextToHtml(doc: RichNode): string {
  const blocks = doc.content ?? [];
  return (blocks.length === 0 ? [{ type: 'paragraph' }] : blocks).map(blockToHtml).join('');
}

export function isRichNode(value: unknown): value is RichNode {
  return typeof value === 'object' && value !== null && typeof (value as RichNode).type === 'string';
}

// --- DOM back to rich text -------------------------------------------------

const TAG_MARKS: Record<string, string> = {
  B: 'bold',
  STRONG: 'bold',
  I: 'italic',
  EM: 'italic',
  CODE: 'code',
  S: 'strike',
  STRIKE: 'strike',
  DEL: 'strike',
  U: 'underline',
  MARK: 'highlight',
};

const BLOCK_TAGS = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'UL', 'OL', 'LI']);

function marksOf(element: Element, inherited: RichMark[]): RichMark[] {
  const marks = [...inherited];
  const add = (type: string, attrs?: JsonObject) => {
    if (!marks.some((m) => m.type === type)) marks.push(attrs ? { type, attrs } : { type });
  };
  const tagMark = TAG_MARKS[element.tagName];
  if (tagMark) add(tagMark);
  if (element.tagName === 'A') add('link', { href: element.getAttribute('href') ?? '' });
  // Editing commands sometimes style spans instead of wrapping in tags.
  const style = (element as HTMLElement).style;
  if (style) {
    const weight = style.fontWeight;
    if (weight === 'bold' || Number(weight) >= 600) add('bold');
    if (style.fontStyle === 'italic') add('italic');
  }
  return marks;
}

function sameMarks(a: RichMark[] | undefined, b: RichMark[] | undefined): boolean {
  return JSON.stringify(a ?? []) === JSON.stringify(b ?? []);
}

function collectInline(node: Node, marks: RichMark[], out: RichNode[]): void {
  if (node.nodeType === 3) {
    const text = (node.nodeValue ?? '').replace(/\u200b/g, '');
    if (text === '') return;
    const last = out[out.length - 1];
    if (last && last.type === 'text' && sameMarks(last.marks, marks)) {
      last.text = (last.text ?? '') + text;
      return;
    }
    out.push(marks.length > 0 ? { type: 'text', text, marks: marks.map((m) => ({ ...m })) } : { type: 'text', text });
    return;
  }
  if (node.nodeType !== 1) return;
  const element = node as Element;
  if (element.tagName === 'BR') {
    out.push({ type: 'hardBreak' });
    return;
  }
  const inner = marksOf(element, marks);
  for (const child of Array.from(element.childNodes)) collectInline(child, inner, out);
}

// A trailing line break only keeps an empty block open; it is not content.
function trimTrailingBreak(inline: RichNode[]): RichNode[] {
  if (inline.length > 0 && inline[inline.length - 1]!.type === 'hardBreak') inline.pop();
  return inline;
}

function textBlock(type: string, inline: RichNode[], attrs: JsonObject): RichNode {
  const content = trimTrailingBreak(inline);
  const block: RichNode = { type, attrs };
  if (content.length > 0) block.content = content;
  return block;
}

function collectBlocks(parent: Node): RichNode[] {
  const blocks: RichNode[] = [];
  let pending: RichNode[] = [];
  let pendingStarted = false;
  const flush = () => {
    if (pendingStarted) blocks.push(textBlock('paragraph', pending, { dir: 'auto' }));
    pending = [];
    pendingStarted = false;
  };
  for (const child of Array.from(parent.childNodes)) {
    const element = child.nodeType === 1 ? (child as Element) : null;
    if (element && BLOCK_TAGS.has(element.tagName)) {
      flush();
      blocks.push(...blockFromElement(element));
    } else {
      pendingStarted = true;
      collectInline(child, [], pending);
    }
  }
  flush();
  return blocks;
}

function blockFromElement(element: Element): RichNode[] {
  const tag = element.tagName;
  if (/^H[1-6]$/.test(tag)) {
    const inline: RichNode[] = [];
    collectInline(element, [], inline);
    return [textBlock('heading', inline, { level: Number(tag[1]), dir: 'auto' })];
  }
  if (tag === 'UL' || tag === 'OL') {
    const items = Array.from(element.children)
      .filter((c) => c.tagName === 'LI')
      .map((li) => {
        const content = collectBlocks(li);
        return {
          type: 'listItem',
          attrs: { dir: 'auto' },
          content: content.length > 0 && content[0]!.type === 'paragraph' ? content : [{ type: 'paragraph', attrs: { dir: 'auto' } }, ...content],
        };
      });
    if (items.length === 0) return [];
    return [
      tag === 'UL'
        ? { type: 'bulletList', attrs: { dir: 'auto' }, content: items }
        : { type: 'orderedList', attrs: { start: 1, type: null, dir: 'auto' }, content: items },
    ];
  }
  // A div or p holding further blocks (the browser nests them on paste).
  if (Array.from(element.children).some((c) => BLOCK_TAGS.has(c.tagName))) return collectBlocks(element);
  const inline: RichNode[] = [];
  collectInline(element, [], inline);
  return [textBlock('paragraph', inline, { dir: 'auto' })];
}

// The document an editable element holds now; never empty of blocks.
export function richTextFromElement(root: Element): RichNode {
  const content = collectBlocks(root);
  return { type: 'doc', content: content.length > 0 ? content : [{ type: 'paragraph', attrs: { dir: 'auto' } }] };
}
