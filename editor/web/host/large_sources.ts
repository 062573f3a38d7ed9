// Image sources of a screenshot's size stay on this side of the core
// boundary. A 4K capture is a data URL of about 9 MB; sending it through the
// core's JSON would copy and scan it a dozen times per call, and the core only
// ever checks that a source is there and writes it into exported SVG. The
// core gets a short stand-in of the same scheme and media type instead, and
// every text that comes back has the stand-ins put back.

import { dataUrlToBlob } from './data_url';

// Sources shorter than this cost less to send than to look up.
export const LARGE_SOURCE_MIN = 64 * 1024;

function isLarge(value: unknown): value is string {
  return typeof value === 'string' && value.length >= LARGE_SOURCE_MIN && value.startsWith('data:');
}

const ID_ALPHABET = 'abcdefghijklmnopqrstuvwxyz0123456789';

function randomTag(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(12));
  return Array.from(bytes, (b) => ID_ALPHABET[b % ID_ALPHABET.length]).join('');
}

export class LargeSources {
  // The tag is random per table, so no text a user types or pastes can name
  // a stored source by accident.
  private readonly marker = `;penvas-source=${randomTag()}-`;
  private readonly byRef = new Map<string, string>();
  private readonly refByText = new Map<string, string>();
  private readonly urls = new Map<string, string>();
  private readonly pattern: RegExp;

  constructor() {
    this.pattern = new RegExp(`data:[^;,"'<>\\s]*${this.marker}\\d+,`, 'g');
  }

  // A JSON.stringify replacer: large data URLs become stand-ins.
  readonly replacer = (_key: string, value: unknown): unknown => (isLarge(value) ? this.refFor(value) : value);

  // JSON text from the core, parsed with its stand-ins put back.
  parse(json: string): unknown {
    if (!json.includes(this.marker)) return JSON.parse(json);
    // A source on its own comes back as the very string stored, which keeps
    // its cached hash for the next lookup.
    return JSON.parse(json, (_key, value: unknown) =>
      typeof value === 'string' && value.includes(this.marker) ? (this.byRef.get(value) ?? this.restore(value)) : value,
    );
  }

  // Every stand-in inside `text` replaced by its source; unknown ones stay.
  restore(text: string): string {
    return text.replace(this.pattern, (ref) => this.byRef.get(ref) ?? ref);
  }

  // One object URL per large source, made on first use and kept until the
  // source is released: the canvas and the export load the same address, so
  // the engine decodes a screenshot once for both. Null for sources this
  // table does not hold or cannot decode.
  urlFor(source: string): string | null {
    const ref = this.refByText.get(source);
    if (ref === undefined) return null;
    const known = this.urls.get(ref);
    if (known !== undefined) return known;
    const blob = dataUrlToBlob(source);
    if (!blob) return null;
    const url = URL.createObjectURL(blob);
    this.urls.set(ref, url);
    return url;
  }

  // Takes the bytes a large source was made from, so its shared address
  // needs no decoding of the text; answers that address (null for a source
  // too small to be held here).
  adopt(source: string, blob: Blob): string | null {
    if (!isLarge(source)) return null;
    const ref = this.refFor(source);
    const known = this.urls.get(ref);
    if (known !== undefined) return known;
    const url = URL.createObjectURL(blob);
    this.urls.set(ref, url);
    return url;
  }

  // Lets go of the object URL made for `source` (and so of its bytes and of
  // the image the engine decoded from them) once nothing shows it: a
  // replaced screenshot stays in the document as its text alone. A later
  // urlFor makes a new one from that text.
  release(source: string): void {
    const ref = this.refByText.get(source);
    const url = ref === undefined ? undefined : this.urls.get(ref);
    if (ref === undefined || url === undefined) return;
    URL.revokeObjectURL(url);
    this.urls.delete(ref);
  }

  get size(): number {
    return this.byRef.size;
  }

  private refFor(source: string): string {
    const known = this.refByText.get(source);
    if (known !== undefined) return known;
    const comma = source.indexOf(',');
    // The media type goes along so the core still sees what kind of image it is.
    const head = comma < 0 ? 'data:' : source.slice(0, comma);
    const mediaType = head.slice('data:'.length).split(';')[0] ?? '';
    const ref = `data:${mediaType.replace(/[^\w.+/-]/g, '')}${this.marker}${this.byRef.size + 1},`;
    this.byRef.set(ref, source);
    this.refByText.set(source, ref);
    return ref;
  }
}
