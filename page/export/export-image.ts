// What the primary button and "Copy to Clipboard" render: the screenshot
// frame alone when it exists (its rectangle, clipped, no border or name),
// else every shape of the current page.
import { toImage, FONT_URLS, type PenvasEditor, type ExportOptions, type ImageResult } from '../../editor/web/index.js';
import { FRAME_ID } from '../import/shape-ids.js';
import type { ExportFormat } from '../settings/export-format.js';

export function exportTarget(editor: PenvasEditor): string[] {
  if (editor.getShape(FRAME_ID)) return [FRAME_ID];
  return editor.getCurrentPageShapeIds();
}

// One page unit is one pixel, whatever the screen's density.
export function exportOptions(format: ExportFormat | 'copy'): ExportOptions {
  const base: ExportOptions = { background: true, padding: 0, scale: 1, pixelRatio: 1 };
  if (format === 'copy' || format === 'png') return { ...base, format: 'png' };
  return { ...base, format, quality: 0.92 };
}

export function renderTarget(editor: PenvasEditor, target: string[], format: ExportFormat | 'copy'): Promise<ImageResult> {
  return toImage(editor, target, exportOptions(format), { fontUrls: FONT_URLS });
}
