// The clipboard payload of copied shapes: an envelope naming this program's
// format around the content, its assets as they are and everything else
// compressed, wrapped in a marked <div> as the "text/html" entry. Reading
// accepts the older forms too (version 2 carries the content as it is).
import type { Content } from '../generated/core_api';
import type { JsonObject, JsonValue } from '../host/types';
import { compressToBase64, decompressFromBase64 } from './lz_string';

export const PAYLOAD_TYPE = 'application/penvas';
const WRAPPER_OPEN = '<div data-penvas';
const WRAPPER_CLOSE = '</div>';

export interface ClipboardEntries {
  html: string;
  text: string;
}

// The entries for copied content and the plain text of its shapes (a
// single space when they have none, so the entry is never empty).
export function clipboardEntries(content: Content, plainText: string): ClipboardEntries {
  const { assets, ...rest } = content;
  const envelope = {
    type: PAYLOAD_TYPE,
    kind: 'content',
    version: 3,
    data: { assets, otherCompressed: compressToBase64(JSON.stringify(rest)) },
  };
  return { html: `${WRAPPER_OPEN}>${JSON.stringify(envelope)}${WRAPPER_CLOSE}`, text: plainText === '' ? ' ' : plainText };
}

export function hasPayloadWrapper(html: string): boolean {
  const open = html.indexOf(WRAPPER_OPEN);
  return open >= 0 && html.indexOf('>', open) >= 0 && html.lastIndexOf(WRAPPER_CLOSE) > open;
}

const isObject = (value: unknown): value is JsonObject => typeof value === 'object' && value !== null && !Array.isArray(value);

function parseJson(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

// A clipboard may hand the wrapper back re-serialised, its text escaped.
function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#[0-9]+|amp|lt|gt|quot|apos|nbsp);/gi, (whole, name: string) => {
    const lower = name.toLowerCase();
    if (lower.startsWith('#x')) return String.fromCodePoint(Number.parseInt(lower.slice(2), 16) || 0xfffd);
    if (lower.startsWith('#')) return String.fromCodePoint(Number.parseInt(lower.slice(1), 10) || 0xfffd);
    const named: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0' };
    return named[lower] ?? whole;
  });
}

function envelopeOf(inner: string): JsonObject | null {
  const candidates = [() => inner, () => decodeEntities(inner), () => decompressFromBase64(inner.trim())];
  for (const candidate of candidates) {
    const parsed = parseJson(candidate());
    if (isObject(parsed)) return parsed;
  }
  return null;
}

// The content an HTML text carries in the wrapper, or null when it carries
// none or it does not read.
export function contentFromHtml(html: string): JsonObject | null {
  if (!hasPayloadWrapper(html)) return null;
  const open = html.indexOf(WRAPPER_OPEN);
  const inner = html.slice(html.indexOf('>', open) + 1, html.lastIndexOf(WRAPPER_CLOSE));
  const envelope = envelopeOf(inner);
  if (envelope === null || envelope.type !== PAYLOAD_TYPE) return null;
  const data: JsonValue | undefined = envelope.data;
  if (!isObject(data)) return null;
  if (envelope.version !== 3) return data;
  if (typeof data.otherCompressed !== 'string') return null;
  const rest = parseJson(decompressFromBase64(data.otherCompressed));
  if (!isObject(rest)) return null;
  return { ...rest, assets: Array.isArray(data.assets) ? data.assets : [] };
}
