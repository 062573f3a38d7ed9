// "annotated-" + the local date and time + the format's extension.
import type { ExportFormat } from '../settings/export-format.js';

const two = (n: number) => String(n).padStart(2, '0');

export function timestamp(date: Date): string {
  return [
    String(date.getFullYear()).padStart(4, '0'),
    two(date.getMonth() + 1),
    two(date.getDate()),
    two(date.getHours()),
    two(date.getMinutes()),
    two(date.getSeconds()),
  ].join('-');
}

export function extensionOf(format: ExportFormat): string {
  return format === 'jpeg' ? 'jpg' : format;
}

export function exportFileName(format: ExportFormat, date: Date): string {
  return `annotated-${timestamp(date)}.${extensionOf(format)}`;
}
