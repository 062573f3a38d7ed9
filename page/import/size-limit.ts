// Images larger than the export can draw are refused before they are
// decoded: decoding one costs gigabytes in the web process, and what is
// drawn over it could never be saved.
import type { PenvasEditor } from '../../editor/web/host/core.js';
import { canvasLimits } from '../../editor/web/export/canvas-limits.js';

// Every platform draws this much; only larger images need the probed limits.
const ALWAYS_DRAWABLE_SIDE = 8192;
const ALWAYS_DRAWABLE_AREA = 4096 * 4096;

export function tooLargeMessage(w: number, h: number): string {
  return `This image is too large to edit: ${w} × ${h} px is more than can be drawn here.`;
}

export function exceedsDrawableSize(editor: PenvasEditor, w: number, h: number): boolean {
  if (w <= ALWAYS_DRAWABLE_SIDE && h <= ALWAYS_DRAWABLE_SIDE && w * h <= ALWAYS_DRAWABLE_AREA) return false;
  try {
    const limits = canvasLimits(editor);
    return w > limits.maxWidth || h > limits.maxHeight || w * h > limits.maxArea;
  } catch {
    // Limits that cannot be learned leave the decision to the export, which
    // reports its own failure.
    return false;
  }
}
