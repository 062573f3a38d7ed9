// The formats images are saved and copied in, the first setting the page
// keeps.
export type ExportFormat = 'jpeg' | 'png' | 'webp';
export const EXPORT_FORMATS: readonly ExportFormat[] = ['jpeg', 'png', 'webp'];

// A stored format the page does not know falls back to JPEG.
export function parseFormat(text: string): ExportFormat {
  return (EXPORT_FORMATS as readonly string[]).includes(text) ? (text as ExportFormat) : 'jpeg';
}
