// What a paste offers, from a paste event's data or from a clipboard read,
// and what the editor makes of it: the first content of this program's own
// payload, else text (HTML as rich text when plain text came with it).
// Files and pictures are the page's to import; links, embeds and SVG text
// are pasted as the text they are.
import type { JsonObject } from '../host/types';
import { richTextFromElement, type RichNode } from '../canvas/rich_text';
import { markupTooLarge, MAX_PASTED_ELEMENTS, MAX_PASTED_TEXT, tagCount, textTooLong } from './paste_limits';
import { contentFromHtml, hasPayloadWrapper } from './payload';

export type PasteItem =
  | { kind: 'file'; file: File }
  | { kind: 'html'; text: string }
  | { kind: 'url'; text: string }
  | { kind: 'text'; text: string };

export type PasteAction =
  | { kind: 'content'; content: JsonObject }
  | { kind: 'text'; text: string; richText?: RichNode }
  | { kind: 'refused'; reason: string };

// Text to paste, or its refusal when it is more than a paste may lay out.
export function textAction(text: string, richText?: RichNode): PasteAction {
  if (text.length > MAX_PASTED_TEXT) return { kind: 'refused', reason: textTooLong(text.length) };
  return richText ? { kind: 'text', text, richText } : { kind: 'text', text };
}

// The types a clipboard read takes a picture from, best first.
const IMAGE_TYPES = ['web image/vnd.penvas+png', 'image/png', 'image/jpeg', 'image/webp', 'image/svg+xml'];

// The first address of a URI list (lines starting with # are comments).
function firstUri(list: string): string {
  return (
    list
      .split(/\r?\n/)
      .map((line) => line.trim())
      .find((line) => line !== '' && !line.startsWith('#')) ?? ''
  );
}

export function itemsFromDataTransfer(data: DataTransfer): PasteItem[] {
  const items: PasteItem[] = [];
  for (const file of Array.from(data.files)) items.push({ kind: 'file', file });
  const html = data.getData('text/html');
  if (html) items.push({ kind: 'html', text: html });
  const uri = firstUri(data.getData('text/uri-list'));
  if (uri) items.push({ kind: 'url', text: uri });
  const text = data.getData('text/plain');
  if (text) items.push({ kind: 'text', text });
  return items;
}

export async function itemsFromClipboard(clipboardItems: readonly ClipboardItem[]): Promise<PasteItem[]> {
  const items: PasteItem[] = [];
  const textOf = async (item: ClipboardItem, type: string) => (item.types.includes(type) ? (await item.getType(type)).text() : '');
  for (const item of clipboardItems) {
    const image = IMAGE_TYPES.find((type) => item.types.includes(type));
    if (image) {
      const blob = await item.getType(image);
      items.push({ kind: 'file', file: new File([blob], 'pasted', { type: image === IMAGE_TYPES[0] ? 'image/png' : image }) });
    }
    const html = await textOf(item, 'text/html');
    if (html) items.push({ kind: 'html', text: html });
    const uri = firstUri(await textOf(item, 'text/uri-list'));
    if (uri) items.push({ kind: 'url', text: uri });
    const text = await textOf(item, 'text/plain');
    if (text) items.push({ kind: 'text', text });
  }
  return items;
}

const isBlank = (text: string) => text.trim() === '';

function parseHtml(html: string): HTMLElement | null {
  if (typeof DOMParser === 'undefined') return null;
  return new DOMParser().parseFromString(html, 'text/html').body;
}

// What to paste, in the order to try it: a refused content falls back to
// the text of the same paste.
export function pasteActions(items: readonly PasteItem[]): PasteAction[] {
  const actions: PasteAction[] = [];
  const texts = items.filter((item) => item.kind !== 'file');
  for (const item of texts) {
    if (item.kind !== 'html' && !hasPayloadWrapper(item.text)) continue;
    const content = contentFromHtml(item.text);
    if (content) {
      actions.push({ kind: 'content', content });
      break;
    }
  }
  const plain = texts.find((item) => item.kind === 'text' && !hasPayloadWrapper(item.text));
  for (const item of texts) {
    if (item.kind !== 'html' || hasPayloadWrapper(item.text)) continue;
    // Counted before the markup is parsed: parsing is what would take long.
    const tags = tagCount(item.text);
    if (tags > MAX_PASTED_ELEMENTS) {
      actions.push({ kind: 'refused', reason: markupTooLarge(tags) });
      continue;
    }
    const body = parseHtml(item.text);
    if (!body) continue;
    const links = body.querySelectorAll('a[href]');
    const href = links.length === 1 ? (links[0]?.getAttribute('href') ?? '').trim() : '';
    if (href !== '' && isBlank((body.textContent ?? '').replace(links[0]?.textContent ?? '', ''))) {
      actions.push(textAction(href));
    } else if (!plain && !isBlank(body.textContent ?? '')) {
      actions.push(textAction(body.innerText ?? body.textContent ?? ''));
    } else if (plain && !isBlank(plain.text)) {
      actions.push(plain.text.length > MAX_PASTED_TEXT ? textAction(plain.text) : textAction(plain.text, richTextFromElement(body)));
    }
  }
  const url = texts.find((item) => item.kind === 'url');
  if (url) actions.push(textAction(url.text));
  if (plain && !isBlank(plain.text)) actions.push(textAction(plain.text));
  return actions;
}
