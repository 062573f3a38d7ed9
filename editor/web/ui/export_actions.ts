// "Export as SVG" and "Export as PNG": the selected shapes (or, with
// nothing selected, every shape of the page) rendered at scale 1 and
// offered as a download.
import { toImage } from '../export/index';
import { FONT_URLS } from '../host/fonts';
import type { UiContext } from './context';

const two = (n: number) => String(n).padStart(2, '0');

// "24-03-07 09.05.01": the local date and time, as file names take it.
export function exportTimestamp(date: Date): string {
  return (
    `${two(date.getFullYear() % 100)}-${two(date.getMonth() + 1)}-${two(date.getDate())} ` +
    `${two(date.getHours())}.${two(date.getMinutes())}.${two(date.getSeconds())}`
  );
}

export interface ExportNaming {
  selected: readonly { id: string; type: string; name?: string }[];
  documentName: string;
}

export function exportFileName({ selected, documentName }: ExportNaming, format: 'svg' | 'png', date: Date): string {
  let base: string;
  if (selected.length === 0) base = documentName.trim() || 'Untitled';
  else if (selected.length === 1 && selected[0]!.type === 'frame') base = selected[0]!.name?.trim() || 'frame';
  else if (selected.length === 1) base = `${selected[0]!.id.replace(/:/g, '_')} at ${exportTimestamp(date)}`;
  else base = `shapes at ${exportTimestamp(date)}`;
  return `${base}.${format}`;
}

function offerDownload(doc: Document, blob: Blob, filename: string): void {
  const url = URL.createObjectURL(blob);
  const link = doc.createElement('a');
  link.href = url;
  link.download = filename;
  link.style.display = 'none';
  doc.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    // Engines that start the download asynchronously still need the address.
    setTimeout(() => URL.revokeObjectURL(url), 30_000);
  }
}

export async function exportAs(ctx: UiContext, format: 'svg' | 'png'): Promise<void> {
  const { editor } = ctx;
  try {
    const selectedIds = editor.call('getSelectedShapeIds');
    const ids = selectedIds.length > 0 ? selectedIds : editor.getCurrentPageShapeIds();
    if (ids.length === 0) return;
    const selected = selectedIds
      .map((id) => editor.getShape(id))
      .filter((shape) => shape !== null)
      .map((shape) => ({ id: shape.id, type: shape.type, name: String((shape.props as { name?: unknown }).name ?? '') }));
    const name = exportFileName({ selected, documentName: editor.call('getDocumentSettings').name }, format, new Date());
    const image = await toImage(editor, ids, { format, scale: 1, background: true }, { fontUrls: FONT_URLS });
    offerDownload(ctx.canvas.ownerDocument, image.blob, name);
  } catch (error) {
    console.warn('[penvas] export failed', error);
    ctx.toasts.add({ severity: 'error', title: ctx.t('toast.error.export-fail.title'), description: ctx.t('toast.error.export-fail.desc') });
  }
}
