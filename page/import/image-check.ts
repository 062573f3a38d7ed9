// What the import decides from an image's bytes before the engine decodes
// any of them: its kind, the size its header declares, and whether the file
// is whole. A refusal is an ImageProblem whose message says what is wrong,
// for each way in to put after its own lead-in.
import { completeness } from './image-complete.js';
import { declaredImageSize } from './image-header.js';
import { imageTypeOf } from './image-type.js';

export class ImageProblem extends Error {}

export const NOT_AN_IMAGE = 'not a PNG, JPEG, WebP, GIF or BMP image';
export const EMPTY_IMAGE = 'the image is empty (0 bytes)';

// Decoding takes four bytes a pixel and the page holds a few copies of what
// it shows, so an import's peak grows with its pixels. Above this many, a
// file of a few kilobytes could take the page gigabytes before a question
// was even asked; an 8K screen's capture (33 million) is well within it.
export const PIXEL_BUDGET = 64_000_000;

const FORMAT_NAMES: Record<string, string> = {
  'image/png': 'PNG',
  'image/jpeg': 'JPEG',
  'image/gif': 'GIF',
  'image/webp': 'WebP',
  'image/bmp': 'BMP',
};

export const formatName = (type: string) => FORMAT_NAMES[type] ?? 'image';

const megapixels = (pixels: number) => Math.round(pixels / 1_000_000);

export function overBudgetMessage(w: number, h: number): string {
  return `${w} × ${h} px is ${megapixels(w * h)} megapixels, more than the ${megapixels(PIXEL_BUDGET)} an image may have here`;
}

export const cutShortMessage = (type: string) => `the ${formatName(type)} file is incomplete (its data is cut short)`;
export const damagedMessage = (type: string) => `the ${formatName(type)} data is damaged and cannot be decoded`;

export interface CheckedImage {
  readonly type: string;
  readonly w: number;
  readonly h: number;
}

// Throws an ImageProblem for bytes the import must not hand to the decoder.
export function checkImageBytes(bytes: Uint8Array): CheckedImage {
  if (bytes.length === 0) throw new ImageProblem(EMPTY_IMAGE);
  const type = imageTypeOf(bytes);
  if (type === null) throw new ImageProblem(NOT_AN_IMAGE);
  const size = declaredImageSize(bytes);
  if (size === null) throw new ImageProblem(`the ${formatName(type)} header is damaged`);
  if (size.w * size.h > PIXEL_BUDGET) throw new ImageProblem(overBudgetMessage(size.w, size.h));
  const whole = completeness(bytes, type);
  if (whole === 'cut short') throw new ImageProblem(cutShortMessage(type));
  if (whole === 'damaged') throw new ImageProblem(damagedMessage(type));
  return { type, ...size };
}
