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

  private reload(): void {
    for (const asset of this.load()) {
      if (this.entries.has(asset.id)) continue;
      const src = typeof asset.props.src === 'string' ? asset.props.src : '';
      if (src === '') continue;
      const blob = dataUrlToBlob(src);
      if (blob) this.entries.set(asset.id, { src, url: URL.createObjectURL(blob), owned: true });
      else this.entries.set(asset.id, { src, url: src, owned: false });
    }
  }
}

export function dataUrlToBlob(src: string): Blob | null {
  const match = /^data:([^;,]*)((?:;[^;,]*)*?)(;base64)?,/.exec(src);
  if (!match) return null;
  const type = match[1] || 'application/octet-stream';
  const body = src.slice(match[0].length);
  try {
    if (match[3]) {
      const binary = atob(body);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      return new Blob([bytes], { type });
    }
    return new Blob([decodeURIComponent(body)], { type });
  } catch {
    return null;
  }
}
