// Redactions in a raster export: once the whole document is drawn, each
// redaction box's pixels are replaced by blocks averaged over it, a blur of
// it, or its colour, all over an opaque backing. The box therefore holds no
// pixel of what lay beneath it, whatever the output format.
import type { ExportRedaction } from '../generated/core_api';

export type { ExportRedaction };

export interface Pixels {
  data: Uint8ClampedArray;
  width: number;
  height: number;
}

// Page space → canvas pixels: x' = (x - originX) * scaleX.
export interface PixelMapping {
  originX: number;
  originY: number;
  scaleX: number;
  scaleY: number;
}

type Rgb = [number, number, number];

// #rgb / #rrggbb; anything else goes through `resolve` (a canvas context's
// own colour parsing in the page).
export function parseColor(text: string, resolve?: (text: string) => string): Rgb {
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(text.trim());
  if (hex) {
    const h = hex[1]!;
    const full = h.length === 3 ? [...h].map((c) => c + c).join('') : h;
    return [0, 2, 4].map((i) => parseInt(full.slice(i, i + 2), 16)) as Rgb;
  }
  const resolved = resolve?.(text);
  return resolved && resolved !== text ? parseColor(resolved) : [0, 0, 0];
}

interface Region {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
  // Whether the pixel whose centre is (x + 0.5, y + 0.5) is inside the box.
  inside: (x: number, y: number) => boolean;
}

function regionOf(corners: readonly { x: number; y: number }[], width: number, height: number): Region | null {
  const xs = corners.map((p) => p.x);
  const ys = corners.map((p) => p.y);
  const x0 = Math.max(0, Math.floor(Math.min(...xs)));
  const y0 = Math.max(0, Math.floor(Math.min(...ys)));
  const x1 = Math.min(width, Math.ceil(Math.max(...xs)));
  const y1 = Math.min(height, Math.ceil(Math.max(...ys)));
  if (x1 <= x0 || y1 <= y0 || corners.length < 3) return null;
  // A convex outline: inside when on the same side of every edge.
  const edges = corners.map((a, i) => {
    const b = corners[(i + 1) % corners.length]!;
    return { ax: a.x, ay: a.y, dx: b.x - a.x, dy: b.y - a.y };
  });
  const inside = (x: number, y: number) => {
    const px = x + 0.5;
    const py = y + 0.5;
    let sign = 0;
    for (const e of edges) {
      const cross = e.dx * (py - e.ay) - e.dy * (px - e.ax);
      if (cross === 0) continue;
      const s = cross > 0 ? 1 : -1;
      if (sign === 0) sign = s;
      else if (s !== sign) return false;
    }
    return true;
  };
  return { x0, y0, x1, y1, inside };
}

// The colour of pixel i over the backing, as opaque RGB.
function over(data: Uint8ClampedArray, i: number, backing: Rgb, out: Rgb): void {
  const a = data[i + 3]! / 255;
  out[0] = data[i]! * a + backing[0] * (1 - a);
  out[1] = data[i + 1]! * a + backing[1] * (1 - a);
  out[2] = data[i + 2]! * a + backing[2] * (1 - a);
}

function fillSolid(pixels: Pixels, region: Region, color: Rgb): void {
  const { data, width } = pixels;
  for (let y = region.y0; y < region.y1; y++) {
    for (let x = region.x0; x < region.x1; x++) {
      if (!region.inside(x, y)) continue;
      const i = (y * width + x) * 4;
      data[i] = color[0];
      data[i + 1] = color[1];
      data[i + 2] = color[2];
      data[i + 3] = 255;
    }
  }
}

// Blocks of `block` pixels from the region's corner, each the average of
// its pixels inside the box.
function pixelate(pixels: Pixels, region: Region, block: number, backing: Rgb): void {
  const { data, width } = pixels;
  const c: Rgb = [0, 0, 0];
  for (let by = region.y0; by < region.y1; by += block) {
    const ey = Math.min(region.y1, by + block);
    for (let bx = region.x0; bx < region.x1; bx += block) {
      const ex = Math.min(region.x1, bx + block);
      let r = 0;
      let g = 0;
      let b = 0;
      let n = 0;
      for (let y = by; y < ey; y++) {
        for (let x = bx; x < ex; x++) {
          if (!region.inside(x, y)) continue;
          over(data, (y * width + x) * 4, backing, c);
          r += c[0];
          g += c[1];
          b += c[2];
          n++;
        }
      }
      if (n === 0) continue;
      for (let y = by; y < ey; y++) {
        for (let x = bx; x < ex; x++) {
          if (!region.inside(x, y)) continue;
          const i = (y * width + x) * 4;
          data[i] = r / n;
          data[i + 1] = g / n;
          data[i + 2] = b / n;
          data[i + 3] = 255;
        }
      }
    }
  }
}

// One box blur of `radius` along rows (step 1) or columns of a w × h
// buffer of three channels, edges held.
function boxBlur(src: Float32Array, dst: Float32Array, w: number, h: number, radius: number, horizontal: boolean): void {
  const lines = horizontal ? h : w;
  const length = horizontal ? w : h;
  const stride = horizontal ? 3 : w * 3;
  const size = radius * 2 + 1;
  for (let line = 0; line < lines; line++) {
    const base = horizontal ? line * w * 3 : line * 3;
    for (let ch = 0; ch < 3; ch++) {
      const at = (k: number) => src[base + Math.min(length - 1, Math.max(0, k)) * stride + ch]!;
      let sum = 0;
      for (let k = -radius; k <= radius; k++) sum += at(k);
      for (let k = 0; k < length; k++) {
        dst[base + k * stride + ch] = sum / size;
        sum += at(k + radius + 1) - at(k - radius);
      }
    }
  }
}

// Three box blurs each way come close to a Gaussian of `radius`; only the
// region's own pixels take part.
function blur(pixels: Pixels, region: Region, radius: number, backing: Rgb): void {
  const { data, width } = pixels;
  const w = region.x1 - region.x0;
  const h = region.y1 - region.y0;
  const a = new Float32Array(w * h * 3);
  const b = new Float32Array(w * h * 3);
  const c: Rgb = [0, 0, 0];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      over(data, ((region.y0 + y) * width + region.x0 + x) * 4, backing, c);
      a.set(c, (y * w + x) * 3);
    }
  }
  const box = Math.max(1, Math.round(radius / Math.sqrt(3)));
  for (let pass = 0; pass < 3; pass++) {
    boxBlur(a, b, w, h, box, true);
    boxBlur(b, a, w, h, box, false);
  }
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      if (!region.inside(region.x0 + x, region.y0 + y)) continue;
      const i = ((region.y0 + y) * width + region.x0 + x) * 4;
      const j = (y * w + x) * 3;
      data[i] = a[j]!;
      data[i + 1] = a[j + 1]!;
      data[i + 2] = a[j + 2]!;
      data[i + 3] = 255;
    }
  }
}

// Applies the redactions, in order, to the pixels. Block sizes and radii are
// page units, so they scale with the export.
export function redactPixels(
  pixels: Pixels,
  redactions: readonly ExportRedaction[],
  map: PixelMapping,
  resolve?: (text: string) => string,
): void {
  for (const r of redactions) {
    const corners = r.corners.map((p) => ({ x: (p.x - map.originX) * map.scaleX, y: (p.y - map.originY) * map.scaleY }));
    const region = regionOf(corners, pixels.width, pixels.height);
    if (!region) continue;
    const scale = Math.max(map.scaleX, map.scaleY);
    const backing = parseColor(r.backing, resolve);
    if (r.mode === 'solid') fillSolid(pixels, region, parseColor(r.color, resolve));
    else if (r.mode === 'blur') blur(pixels, region, Math.max(1, (r.amount / 2) * scale), backing);
    else pixelate(pixels, region, Math.max(2, Math.round(r.amount * scale)), backing);
  }
}

// The page's colour parsing: a canvas context normalises any CSS colour.
function canvasColorResolver(context: CanvasRenderingContext2D): (text: string) => string {
  return (text) => {
    context.fillStyle = '#000000';
    context.fillStyle = text;
    return String(context.fillStyle);
  };
}

// Redacts the canvas in place; only the boxes' pixels are read and written.
export function redactCanvas(canvas: HTMLCanvasElement, redactions: readonly ExportRedaction[], map: PixelMapping): void {
  if (redactions.length === 0) return;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw new Error('Could not redact the image');
  const resolve = canvasColorResolver(context);
  for (const r of redactions) {
    const xs = r.corners.map((p) => (p.x - map.originX) * map.scaleX);
    const ys = r.corners.map((p) => (p.y - map.originY) * map.scaleY);
    const x0 = Math.max(0, Math.floor(Math.min(...xs)));
    const y0 = Math.max(0, Math.floor(Math.min(...ys)));
    const x1 = Math.min(canvas.width, Math.ceil(Math.max(...xs)));
    const y1 = Math.min(canvas.height, Math.ceil(Math.max(...ys)));
    if (x1 <= x0 || y1 <= y0) continue;
    const image = context.getImageData(x0, y0, x1 - x0, y1 - y0);
    redactPixels(
      image,
      [r],
      { originX: map.originX + x0 / map.scaleX, originY: map.originY + y0 / map.scaleY, scaleX: map.scaleX, scaleY: map.scaleY },
      resolve,
    );
    context.putImageData(image, x0, y0);
  }
}
