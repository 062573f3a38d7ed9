// The editor's export operations: the SVG document of a set of shapes from
// the core, with font files inlined, and its rasterisation into PNG, JPEG or
// WebP. Everything runs on the page's thread; several exports may overlap
// and share only the canvas limits and the fetch cache.
import type { PenvasEditor } from '../host/core';
import type { ExportedSvg, ExportOptions, RasterPlan as CorePlan } from '../generated/core_api';
import { CANVAS_LIMITS_ERROR, canvasLimits, type CanvasLimits } from './canvas-limits';
import { fontFaceStyles, insertIntoDefs } from './fonts';
import { marginTrimRect, withDensityChunk } from './pixels';
import { cropped, encodeCanvas, needsSettleDelay, rasterise, type Underlay } from './rasterise';
import { redactCanvas } from './redact';

export type { ExportOptions };
export type ExportFormat = ExportedSvg['format'];

// Shape ids (or records with an id); empty means the whole current page.
export type ExportShapes = readonly (string | { id: string })[];

export interface SvgResult {
  svg: string;
  width: number;
  height: number;
  trimPadding: number;
}

export interface ImageResult {
  blob: Blob;
  width: number;
  height: number;
  // The blob's bytes, when they are at hand: reading a blob back is slow in
  // some engines, and a save or copy through the shell needs the bytes.
  bytes?: Uint8Array<ArrayBuffer>;
}

export interface ExportEnvironment {
  // Face key → address of its WOFF2 file.
  fontUrls?: Readonly<Record<string, string>>;
}

export const MAX_EXPORT_DELAY_MS = 5000;
export const NO_SVG_ERROR = 'Could not create SVG';
export const NO_IMAGE_ERROR = 'Could not construct image.';

// The core's document, with the lowest image (baseImage) left out of `svg`
// for the canvas to draw directly.
type CoreSvg = ExportedSvg;

// Settles with the promise's value, or with `fallback` once `ms` have passed.
function withDeadline<T>(promise: Promise<T>, ms: number, fallback: T): Promise<T> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(fallback), ms);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      () => {
        clearTimeout(timer);
        resolve(fallback);
      },
    );
  });
}

function ids(shapes: ExportShapes): string[] {
  return shapes.map((shape) => (typeof shape === 'string' ? shape : shape.id));
}

async function coreSvg(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions,
  forImage: boolean,
  env: ExportEnvironment,
  liftBaseImage = false,
): Promise<CoreSvg | null> {
  const args = { shapes: ids(shapes), options, forImage, liftBaseImage };
  const answer = editor.call('getSvgString', args);
  if (!answer) return null;
  // A font that never arrives must not hold the export up for longer than
  // the cap; its text then falls back to the generic family.
  const styles = await withDeadline(fontFaceStyles(answer.fontFaces, env.fontUrls ?? {}), MAX_EXPORT_DELAY_MS, '');
  return { ...answer, svg: insertIntoDefs(answer.svg, styles) };
}

type RasterPlan = Exclude<CorePlan, { needsLimits: true }>;

function planRaster(editor: PenvasEditor, width: number, height: number, pixelRatio: number): RasterPlan {
  const args = { width, height, pixelRatio };
  const plan = editor.call('planRaster', args);
  if (!('needsLimits' in plan)) return plan;
  const limits: CanvasLimits = canvasLimits(editor);
  const limited = editor.call('planRaster', { ...args, limits });
  if ('needsLimits' in limited) throw new Error(NO_IMAGE_ERROR);
  return limited;
}

async function rasteriseTrimmed(
  editor: PenvasEditor,
  doc: CoreSvg,
  pixelRatio: number,
  base: HTMLImageElement | null = null,
): Promise<{ canvas: HTMLCanvasElement; ratio: number }> {
  const plan = planRaster(editor, doc.width, doc.height, pixelRatio);
  const background = doc.backgroundColor === 'transparent' ? null : doc.backgroundColor;
  const settle = needsSettleDelay(navigator.userAgent) && /<foreignObject|@font-face/.test(doc.svg);
  const under = base ? placed(base, doc, plan) : null;
  let canvas = await rasterise(doc.svg, plan.pixelWidth, plan.pixelHeight, background, settle, under);
  // Redactions replace what was drawn beneath them before anything reads
  // the pixels.
  redactCanvas(canvas, doc.redactions, {
    originX: doc.viewBox.x,
    originY: doc.viewBox.y,
    scaleX: plan.pixelWidth / doc.viewBox.w,
    scaleY: plan.pixelHeight / doc.viewBox.h,
  });
  if (doc.trimPadding > 0) {
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (context) {
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
      const rect = marginTrimRect(editor, pixels, doc.trimPadding * doc.scale * plan.pixelRatio);
      if (rect) canvas = cropped(canvas, rect.left, rect.top, rect.right, rect.bottom);
    }
  }
  return { canvas, ratio: plan.pixelRatio };
}

// The lifted image, decoded. It is loaded from the address the canvas shows
// it from, so the engine has it decoded already. Null when it cannot be had
// here (the document then keeps the image); only data URLs qualify, since an
// image from elsewhere would taint the canvas.
async function decodeBaseImage(editor: PenvasEditor, assetId: string): Promise<HTMLImageElement | null> {
  const asset = editor.call('getAsset', { id: assetId });
  const src = typeof asset?.props.src === 'string' ? asset.props.src : '';
  if (!src.startsWith('data:')) return null;
  const image = new Image();
  image.src = editor.owner.sources.urlFor(src) ?? src;
  try {
    await image.decode();
  } catch {
    return null;
  }
  return image.naturalWidth > 0 && image.naturalHeight > 0 ? image : null;
}

function placed(image: HTMLImageElement, doc: CoreSvg, plan: RasterPlan): Underlay | null {
  if (!doc.baseImage) return null;
  const { rect } = doc.baseImage;
  const sx = plan.pixelWidth / doc.viewBox.w;
  const sy = plan.pixelHeight / doc.viewBox.h;
  return { image, x: (rect.x - doc.viewBox.x) * sx, y: (rect.y - doc.viewBox.y) * sy, w: rect.w * sx, h: rect.h * sy };
}

// The SVG text of the shapes, or null when there is nothing to export.
export async function getSvgString(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions = {},
  env: ExportEnvironment = {},
): Promise<SvgResult | null> {
  const doc = await coreSvg(editor, shapes, options, false, env);
  if (!doc) return null;
  if (doc.trimPadding <= 0) return { svg: doc.svg, width: doc.width, height: doc.height, trimPadding: doc.trimPadding };
  // Trimmed SVG: measure a rendering at pixel ratio 1 and narrow the view box
  // by the same fractions.
  const { canvas } = await rasteriseTrimmed(editor, { ...doc, trimPadding: 0 }, 1);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const pixels = context?.getImageData(0, 0, canvas.width, canvas.height);
  const rect = pixels ? marginTrimRect(editor, pixels, doc.trimPadding * doc.scale) : null;
  if (!rect) return { svg: doc.svg, width: doc.width, height: doc.height, trimPadding: doc.trimPadding };
  const view = editor.call('trimmedSvgView', {
    viewBox: doc.viewBox,
    scale: doc.scale,
    kept: rect,
    pixelWidth: canvas.width,
    pixelHeight: canvas.height,
  });
  const element = parseSvg(doc.svg);
  element.setAttribute('viewBox', `${view.viewBox.x} ${view.viewBox.y} ${view.viewBox.w} ${view.viewBox.h}`);
  element.setAttribute('width', String(view.width));
  element.setAttribute('height', String(view.height));
  return { svg: new XMLSerializer().serializeToString(element), width: view.width, height: view.height, trimPadding: doc.trimPadding };
}

function parseSvg(svg: string): SVGSVGElement {
  const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml');
  const root = parsed.documentElement;
  // Anything but an SVG root (a parser error) is no picture.
  if (!(root instanceof SVGSVGElement)) throw new Error(NO_SVG_ERROR);
  return root;
}

export async function getSvgElement(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions = {},
  env: ExportEnvironment = {},
): Promise<{ svg: SVGSVGElement; width: number; height: number; trimPadding: number } | null> {
  const result = await getSvgString(editor, shapes, options, env);
  if (!result) return null;
  return { svg: parseSvg(result.svg), width: result.width, height: result.height, trimPadding: result.trimPadding };
}

// The shapes drawn into a canvas, before encoding: for showing on the page,
// where encoding a large picture only to decode it again costs more than
// drawing it. `pixelRatio` is the canvas pixels per output unit. Throws as
// toImage does.
export async function toCanvas(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions = {},
  env: ExportEnvironment = {},
): Promise<{ canvas: HTMLCanvasElement; pixelRatio: number }> {
  const raster = await rasterDoc(editor, shapes, { ...options, format: 'png' }, env);
  const { canvas, ratio } = await rasteriseDoc(editor, raster);
  return { canvas, pixelRatio: ratio };
}

// The document of a raster export, with the lowest image lifted out and
// decoded when that can be done here.
async function rasterDoc(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions,
  env: ExportEnvironment,
): Promise<{ doc: CoreSvg; base: HTMLImageElement | null }> {
  let doc = await coreSvg(editor, shapes, options, true, env, true);
  if (!doc) throw new Error(NO_SVG_ERROR);
  const base = doc.baseImage && doc.format !== 'svg' ? await decodeBaseImage(editor, doc.baseImage.assetId) : null;
  if (doc.baseImage && !base) {
    doc = await coreSvg(editor, shapes, options, true, env);
    if (!doc) throw new Error(NO_SVG_ERROR);
  }
  return { doc, base };
}

async function rasteriseDoc(
  editor: PenvasEditor,
  { doc, base }: { doc: CoreSvg; base: HTMLImageElement | null },
): Promise<{ canvas: HTMLCanvasElement; ratio: number }> {
  try {
    return await rasteriseTrimmed(editor, doc, doc.pixelRatio ?? 2, base);
  } catch (error) {
    if (error instanceof Error && error.message === CANVAS_LIMITS_ERROR) throw error;
    throw new Error(NO_IMAGE_ERROR, { cause: error });
  }
}

// The image of the shapes. Throws "Could not create SVG" when there is
// nothing to export and "Could not construct image." when rasterising or
// encoding fails.
export async function toImage(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions = {},
  env: ExportEnvironment = {},
): Promise<ImageResult> {
  const raster = await rasterDoc(editor, shapes, options, env);
  const { doc } = raster;
  if (doc.format === 'svg') {
    const result = await getSvgString(editor, shapes, options, env);
    if (!result) throw new Error(NO_SVG_ERROR);
    return { blob: new Blob([result.svg], { type: 'image/svg+xml' }), width: result.width, height: result.height };
  }
  const { canvas, ratio } = await rasteriseDoc(editor, raster);
  const encoded = encodeCanvas(canvas, doc.mediaType, doc.quality);
  if (!encoded) throw new Error(NO_IMAGE_ERROR);
  let { bytes } = encoded;
  if (encoded.type === 'image/png') bytes = withDensityChunk(editor, bytes, ratio) as Uint8Array<ArrayBuffer>;
  const blob = new Blob([bytes], { type: encoded.type });
  return { blob, bytes, width: canvas.width / ratio, height: canvas.height / ratio };
}

export async function toImageDataUrl(
  editor: PenvasEditor,
  shapes: ExportShapes,
  options: ExportOptions = {},
  env: ExportEnvironment = {},
): Promise<{ url: string; width: number; height: number }> {
  const image = await toImage(editor, shapes, options, env);
  const url = await new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error(NO_IMAGE_ERROR));
    reader.readAsDataURL(image.blob);
  });
  return { url, width: image.width, height: image.height };
}
