// Exports of the editor's shapes as SVG text, SVG elements and encoded images.
export {
  getSvgElement,
  getSvgString,
  MAX_EXPORT_DELAY_MS,
  NO_IMAGE_ERROR,
  NO_SVG_ERROR,
  toCanvas,
  toImage,
  toImageDataUrl,
  type ExportEnvironment,
  type ExportFormat,
  type ExportOptions,
  type ExportShapes,
  type ImageResult,
  type SvgResult,
} from './to-image';
