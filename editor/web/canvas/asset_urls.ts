// Object URLs for the document's image assets, made once per asset source:
// a screenshot's data URL runs to megabytes, and an object URL keeps the
// canvas from parsing it again whenever an image node is rebuilt.
import { dataUrlToBlob } from '../host/data_url';
import type { AssetRecord } from '../host/types';

// An image's alpha channel at most this many pixels on its longer side: enough
// to aim past see-through margins, small enough to hand over at once.
const ALPHA_SIDE = 256;

export interface AlphaMask {
  width: number;
  height: number;
  alpha: number[];
}

export class AssetUrls {
  private readonly entries = new Map<string, { src: string; url: string; owned: boolean }>();
  private readonly alphaAsked = new Set<string>();

  constructor(
    private readonly load: () => AssetRecord[],
    private readonly onAlpha: (assetId: string, mask: AlphaMask) => void = () => {},
    // A long-lived address for a source, shared with others who draw it.
    private readonly sharedUrl: (src: string) => string | null = () => null,
  ) {}

  // Reads the image's alpha once it has loaded, once per source.
  wantAlpha(assetId: string): void {
    const url = this.urlFor(assetId);
    if (!url || this.alphaAsked.has(assetId)) return;
    this.alphaAsked.add(assetId);
    void readAlpha(url).then(
      (mask) => {
        if (mask && this.entries.get(assetId)?.url === url) this.onAlpha(assetId, mask);
      },
      (error: unknown) => console.warn('[penvas] could not read the image\'s transparency', error),
    );
  }

  urlFor(assetId: string): string | null {
    if (!this.entries.has(assetId)) this.reload();
    const known = this.entries.get(assetId);
    if (!known || known.owned) return known?.url ?? null;
    // A shared address may have been let go of since (a replaced
    // screenshot): the source answers the current one.
    const shared = this.sharedUrl(known.src);
    if (shared !== null) known.url = shared;
    return known.url;
  }

  // Drops what is cached for the asset; the next lookup reads it again.
  forget(assetId: string): void {
    const entry = this.entries.get(assetId);
    if (entry?.owned) URL.revokeObjectURL(entry.url);
    this.entries.delete(assetId);
    this.alphaAsked.delete(assetId);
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
    const shared = this.sharedUrl(src);
    if (shared !== null) {
      this.entries.set(asset.id, { src, url: shared, owned: false });
      return;
    }
    const blob = dataUrlToBlob(src);
    if (blob) this.entries.set(asset.id, { src, url: URL.createObjectURL(blob), owned: true });
    else this.entries.set(asset.id, { src, url: src, owned: false });
  }
}

async function readAlpha(url: string): Promise<AlphaMask | null> {
  const image = new Image();
  image.src = url;
  await image.decode();
  const longer = Math.max(image.naturalWidth, image.naturalHeight);
  if (longer === 0) return null;
  const scale = Math.min(1, ALPHA_SIDE / longer);
  const width = Math.max(1, Math.min(ALPHA_SIDE, Math.round(image.naturalWidth * scale)));
  const height = Math.max(1, Math.min(ALPHA_SIDE, Math.round(image.naturalHeight * scale)));
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  context.drawImage(image, 0, 0, width, height);
  // A source from another origin taints the canvas; such images hit as boxes.
  let pixels: Uint8ClampedArray;
  try {
    pixels = context.getImageData(0, 0, width, height).data;
  } catch {
    return null;
  }
  const alpha = new Array<number>(width * height);
  for (let i = 0; i < alpha.length; i++) alpha[i] = pixels[i * 4 + 3] ?? 255;
  return { width, height, alpha };
}
