// How the page creates every editor of its own, the live one and the
// off-screen ones that draw the preview: the page's freehand widths, thicker
// than the standard ones, so a stroke is as wide everywhere it is drawn.
import type { EditorOptions } from '../../editor/web/index.js';

export const EDITOR_OPTIONS: EditorOptions = {
  customDisplayValues: { draw: { strokeWidth: { s: 2, m: 7, l: 10, xl: 20 } } },
};
