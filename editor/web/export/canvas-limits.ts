// The platform's largest canvas, learned once per page life by drawing one
// pixel at the far corner of test canvases and reading it back.
import type { PenvasEditor } from '../host/core';

export interface CanvasLimits {
  maxWidth: number;
  maxHeight: number;
  maxArea: number;
}

export const CANVAS_LIMITS_ERROR = 'Failed to determine maximum canvas dimension';

let known: CanvasLimits | null = null;

function pixelSurvives(width: number, height: number): boolean {
  const canvas = document.createElement('canvas');
  try {
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context) return false;
    context.fillStyle = '#000';
    context.fillRect(width - 1, height - 1, 1, 1);
    return context.getImageData(width - 1, height - 1, 1, 1).data[3] !== 0;
  } catch {
    return false;
  } finally {
    // Give the memory back at once rather than at the next collection.
    canvas.width = 0;
    canvas.height = 0;
  }
}

function first(candidates: number[], survives: (side: number) => boolean): number {
  for (const side of candidates) if (survives(side)) return side;
  throw new Error(CANVAS_LIMITS_ERROR);
}

export function canvasLimits(editor: PenvasEditor): CanvasLimits {
  if (known) return known;
  const candidates = editor.call('canvasLimitCandidates');
  const maxWidth = first(candidates.widths, (w) => pixelSurvives(w, 1));
  const maxHeight = first(candidates.heights, (h) => pixelSurvives(1, h));
  const areaSide = first(candidates.areaSides, (s) => pixelSurvives(s, s));
  known = { maxWidth, maxHeight, maxArea: areaSide * areaSide };
  return known;
}
