// Redactions in a raster export: once the whole document is drawn, each
// redaction box's pixels are replaced by blocks averaged over it, a blur of
// it, or its colour, all over an opaque backing. The box therefore holds no
// pixel of what lay beneath it, whatever the output format.

// One box of the core's raster export answer (`redactions`), page space.
export interface ExportRedaction {
  mode: string;
  amount: number;
  color: string;
  backing: string;
  corners: readonly { x: number; y: number }[];
}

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

// The box as rows of pixels whose centres lie inside it: row y (from y0)
// covers [xs, xe).
interface Region {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
  xs: Int32Array;
  xe: Int32Array;
}

function regionOf(corners: readonly { x: number; y: number }[], width: number, height: number): Region | null {
  if (corners.length < 3) return null;
  const ys = corners.map((p) => p.y);
  const y0 = Math.max(0, Math.ceil(Math.min(...ys) - 0.5));
  const y1 = Math.min(height, Math.ceil(Math.max(...ys) - 0.5));
  if (y1 <= y0) return null;
  const xs = new Int32Array(y1 - y0);
  const xe = new Int32Array(y1 - y0);
  let x0 = width;
  let x1 = 0;
  for (let y = y0; y < y1; y++) {
    const cy = y + 0.5;
    let left = Infinity;
    let right = -Infinity;
    // A convex outline crosses each row's centre line at most twice.
    for (let i = 0; i < corners.length; i++) {
      const a = corners[i]!;
      const b = corners[(i + 1) % corners.length]!;
      if ((a.y <= cy && cy < b.y) || (b.y <= cy && cy < a.y)) {
        const x = a.x + ((cy - a.y) * (b.x - a.x)) / (b.y - a.y);
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
    }
    const from = Number.isFinite(left) ? Math.max(0, Math.ceil(left - 0.5)) : 0;
    const to = Number.isFinite(right) ? Math.min(width, Math.ceil(right - 0.5)) : 0;
    xs[y - y0] = from;
    xe[y - y0] = Math.max(from, to);
    if (to > from) {
      x0 = Math.min(x0, from);
      x1 = Math.max(x1, to);
    }
  }
  return x1 > x0 ? { x0, y0, x1, y1, xs, xe } : null;
}

function fillSolid(pixels: Pixels, region: Region, color: Rgb): void {
  const { data, width } = pixels;
  for (let y = region.y0; y < region.y1; y++) {
    const row = y - region.y0;
    for (let x = region.xs[row]!, end = region.xe[row]!; x < end; x++) {
      const i = (y * width + x) * 4;
      data[i] = color[0];
      data[i + 1] = color[1];
      data[i + 2] = color[2];
      data[i + 3] = 255;
    }
  }
}

// Blocks of `block` pixels from the region's corner, each the average of
// its pixels inside the box over the backing.
function pixelate(pixels: Pixels, region: Region, block: number, [br, bg, bb]: Rgb): void {
  const { data, width } = pixels;
  const columns = Math.ceil((region.x1 - region.x0) / block);
  const sums = new Float64Array(columns * 4);
  for (let band = region.y0; band < region.y1; band += block) {
    const end = Math.min(region.y1, band + block);
    sums.fill(0);
    for (let y = band; y < end; y++) {
      const row = y - region.y0;
      for (let x = region.xs[row]!, stop = region.xe[row]!; x < stop; x++) {
        const i = (y * width + x) * 4;
        const a = data[i + 3]! / 255;
        const k = (((x - region.x0) / block) | 0) * 4;
        sums[k] = sums[k]! + data[i]! * a + br * (1 - a);
        sums[k + 1] = sums[k + 1]! + data[i + 1]! * a + bg * (1 - a);
        sums[k + 2] = sums[k + 2]! + data[i + 2]! * a + bb * (1 - a);
        sums[k + 3] = sums[k + 3]! + 1;
      }
    }
    for (let y = band; y < end; y++) {
      const row = y - region.y0;
      for (let x = region.xs[row]!, stop = region.xe[row]!; x < stop; x++) {
        const i = (y * width + x) * 4;
        const k = (((x - region.x0) / block) | 0) * 4;
        const n = sums[k + 3]!;
        data[i] = sums[k]! / n;
        data[i + 1] = sums[k + 1]! / n;
        data[i + 2] = sums[k + 2]! / n;
        data[i + 3] = 255;
      }
    }
  }
}

// One box blur of `radius` along `lines` lines of `length` samples of three
// channels (`step` apart, lines `pitch` apart), edges held.
function boxBlur(src: Float32Array, dst: Float32Array, lines: number, length: number, step: number, pitch: number, radius: number): void {
  const scale = 1 / (radius * 2 + 1);
  const last = length - 1;
  for (let line = 0; line < lines; line++) {
    const base = line * pitch;
    for (let ch = 0; ch < 3; ch++) {
      const at = base + ch;
      let sum = src[at]! * (radius + 1);
      for (let k = 1; k <= radius; k++) sum += src[at + Math.min(k, last) * step]!;
      for (let k = 0; k < length; k++) {
        dst[at + k * step] = sum * scale;
        sum += src[at + Math.min(k + radius + 1, last) * step]! - src[at + Math.max(k - radius, 0) * step]!;
      }
    }
  }
}

// Three box blurs each way come close to a Gaussian of `radius`; only the
// pixels of the box's bounds take part.
function blur(pixels: Pixels, region: Region, radius: number, [br, bg, bb]: Rgb): void {
  const { data, width } = pixels;
  const w = region.x1 - region.x0;
  const h = region.y1 - region.y0;
  const a = new Float32Array(w * h * 3);
  const b = new Float32Array(w * h * 3);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = ((region.y0 + y) * width + region.x0 + x) * 4;
      const j = (y * w + x) * 3;
      const alpha = data[i + 3]! / 255;
      a[j] = data[i]! * alpha + br * (1 - alpha);
      a[j + 1] = data[i + 1]! * alpha + bg * (1 - alpha);
      a[j + 2] = data[i + 2]! * alpha + bb * (1 - alpha);
    }
  }
  const box = Math.max(1, Math.round(radius / Math.sqrt(3)));
  for (let pass = 0; pass < 3; pass++) {
    boxBlur(a, b, h, w, 3, w * 3, box);
    boxBlur(b, a, w, h, w * 3, 3, box);
  }
  for (let y = region.y0; y < region.y1; y++) {
    const row = y - region.y0;
    for (let x = region.xs[row]!, stop = region.xe[row]!; x < stop; x++) {
      const i = (y * width + x) * 4;
      const j = (row * w + x - region.x0) * 3;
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
