// Object URLs for the document's image assets, made once per asset source:
// a screenshot's data URL runs to megabytes, and an object URL keeps the
// canvas from parsing it again whenever an image node is rebuilt.
import type { AssetRecord } from '../types';

export class AssetUrls {
  private readonly entries = new Map<string, { src: string; url: string; owned: boolean }>();

  constructor(private readonly load: () => AssetRecord[]) {}

  urlFor(assetId: string): string | null {
    const known = this.entries.get(assetId);
    if (known) return known.url;
    this.reload();
    return this.entries.get(assetId)?.url ?? null;
  }

  // Drops what is cached for the asset; the next lookup reads it again.
  forget(assetId: string): void {
    const entry = this.entries.get(assetId);
    if (entry?.owned) URL.revokeObjectURL(entry.url);
    this.entries.delete(assetId);
  }

  dispose(): void {
    for (const id of [...this.entries.keys()]) this.forget(id);
  }

  // Takes an asset record the canvas already holds (from a change), so a
  // screenshot's source is not asked for a second time.
  take(asset: AssetRecord): void {
    this.forget(asset.id);
    this.add(asset);
  }

  private reload(): void {
    for (const asset of this.load()) {
      if (!this.entries.has(asset.id)) this.add(asset);
    }
  }

  private add(asset: AssetRecord): void {
    const src = typeof asset.props.src === 'string' ? asset.props.src : '';
    if (src === '') return;
    const blob = dataUrlToBlob(src);
    if (blob) this.entries.set(asset.id, { src, url: URL.createObjectURL(blob), owned: true });
    else this.entries.set(asset.id, { src, url: src, owned: false });
  }
}

export function dataUrlToBlob(src: string): Blob | null {
  const match = /^data:([^;,]*)((?:;[^;,]*)*?)(;base64)?,/.exec(src);
  if (!match) return null;
  const type = match[1] || 'application/octet-stream';
  const body = src.slice(match[0].length);
  try {
    if (match[3]) return new Blob([base64Bytes(body)], { type });
    return new Blob([decodeURIComponent(body)], { type });
  } catch {
    return null;
  }
}

// Engines that have Uint8Array.fromBase64 decode natively, several times
// faster than atob and a copy loop over a screenshot's megabytes.
const fromBase64 = (Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }).fromBase64?.bind(Uint8Array);

function base64Bytes(text: string): Uint8Array<ArrayBuffer> {
  if (fromBase64) return fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
