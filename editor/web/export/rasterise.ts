// Drawing an SVG document into a canvas. The document goes in as a data URL:
// WebKitGTK (the desktop app's web view) taints a canvas that drew an SVG
// image with foreignObject content (text) loaded from a blob URL, but not
// the same image loaded from a data URL. Should an engine taint anyway,
// rasterise() says so with a TaintedCanvasError rather than let the encoder
// fail obscurely.
import { base64Bytes } from '../host/data_url';

export class TaintedCanvasError extends Error {
  override name = 'TaintedCanvasError';
}

export const SETTLE_DELAY_MS = 250;

// WebKit draws web fonts and foreignObject content of a freshly loaded SVG
// image a moment late; Chromium does not need the wait.
export function needsSettleDelay(userAgent: string): boolean {
  return /AppleWebKit/.test(userAgent) && !/Chrome|Chromium|Edg\//.test(userAgent);
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.crossOrigin = 'anonymous';
    image.decoding = 'sync';
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('The SVG image could not be loaded'));
    image.src = url;
  });
}

// The SVG as a data URL. Embedded images are base64 text that may run to
// megabytes (a 4K screenshot); percent-encoding every one of their "+", "/"
// and "=" would triple the work and the size for nothing, since those
// characters stand for themselves in a data URL. Everything else is encoded
// as encodeURIComponent would.
export function svgDataUrl(svg: string): string {
  return `data:image/svg+xml;charset=utf-8,${svg.replace(/[^A-Za-z0-9+/=]+/g, encodeURIComponent)}`;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

// An image drawn between the background and the document, in canvas pixels.
export interface Underlay {
  image: CanvasImageSource;
  x: number;
  y: number;
  w: number;
  h: number;
}

// The canvas has `pixelWidth` × `pixelHeight` pixels and holds the whole
// document scaled into it, over `under` and `background` when given.
export async function rasterise(
  svg: string,
  pixelWidth: number,
  pixelHeight: number,
  background: string | null,
  settle: boolean,
  under: Underlay | null = null,
): Promise<HTMLCanvasElement> {
  const image = await loadImage(svgDataUrl(svg));
  if (settle) await sleep(SETTLE_DELAY_MS);
  const canvas = document.createElement('canvas');
  canvas.width = pixelWidth;
  canvas.height = pixelHeight;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw new Error('No 2D context');
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  if (background) {
    context.fillStyle = background;
    context.fillRect(0, 0, pixelWidth, pixelHeight);
  }
  if (under) context.drawImage(under.image, under.x, under.y, under.w, under.h);
  context.drawImage(image, 0, 0, pixelWidth, pixelHeight);
  try {
    context.getImageData(0, 0, 1, 1);
  } catch (error) {
    throw new TaintedCanvasError(error instanceof Error ? error.message : String(error));
  }
  return canvas;
}

// The encoded bytes. toDataURL rather than toBlob: in WebKitGTK a 4K JPEG
// comes out of toDataURL several times faster than out of toBlob and the
// blob's read back together, and the bytes are what a save sends on.
// Null when the canvas cannot be encoded. `type` is what the engine wrote,
// which is PNG when it has no encoder for the type asked for.
export function encodeCanvas(
  canvas: HTMLCanvasElement,
  mediaType: string,
  quality: number,
): { bytes: Uint8Array<ArrayBuffer>; type: string } | null {
  let url: string;
  try {
    url = canvas.toDataURL(mediaType, quality);
  } catch {
    return null;
  }
  const comma = url.indexOf(',');
  const head = comma < 0 ? '' : url.slice(0, comma);
  if (!head.startsWith('data:') || !head.endsWith(';base64')) return null;
  const bytes = base64Bytes(url.slice(comma + 1));
  const type = head.slice('data:'.length, head.indexOf(';'));
  return bytes.length > 0 ? { bytes, type: type || mediaType } : null;
}

export function cropped(canvas: HTMLCanvasElement, left: number, top: number, right: number, bottom: number): HTMLCanvasElement {
  const out = document.createElement('canvas');
  out.width = right - left;
  out.height = bottom - top;
  const context = out.getContext('2d');
  if (!context) throw new Error('No 2D context');
  context.drawImage(canvas, left, top, out.width, out.height, 0, 0, out.width, out.height);
  return out;
}
