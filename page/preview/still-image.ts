// The preview's picture: every shape of the current page inside the recorded
// bounds, over the palette's background, drawn into a canvas.
import type { PenvasEditor } from '../../editor/web/index.js';
import { toCanvas } from '../../editor/web/index.js';
import { FONT_URLS, installFontFaces } from '../../editor/web/index.js';
import type { Box } from '../../editor/web/index.js';
import { FRAME_ID } from '../import/shape-ids.js';
import type { PageBox } from '../state/page-state.js';

export interface ScreenSize {
  readonly width: number;
  readonly height: number;
  readonly devicePixelRatio: number;
}

// Twice the page's resolution, so a small screenshot stays sharp on a dense
// screen, but never more pixels than the screen can show of an image fitted
// into it: a 4K screenshot at twice its size is 33 million pixels, seconds
// to draw, for a picture the screen shows at a quarter of that.
export function previewPixelRatio(bounds: PageBox, screen: ScreenSize): number {
  const fit = Math.min(
    (screen.width * screen.devicePixelRatio) / bounds.w,
    (screen.height * screen.devicePixelRatio) / bounds.h,
  );
  return Number.isFinite(fit) && fit > 0 ? Math.min(2, fit) : 2;
}

const apart = (a: Box, b: PageBox) => a.x > b.x + b.w || a.y > b.y + b.h || a.x + a.w < b.x || a.y + a.h < b.y;

// Every shape that can show inside the bounds. The screenshot frame's own
// drawing (fill and border under the screenshot, name above the bounds)
// adds nothing there, and without it the renderer draws the screenshot's
// pixels directly instead of through the SVG document, which is most of the
// time for a large one; its contents still take part, clipped to it. A shape
// that lies wholly outside, like a stamp beside the frame, would only cost
// the time to draw it (and, for a text, to embed its font). A shape whose box
// is not known yet is kept.
export function shapesToDraw(editor: PenvasEditor, bounds: PageBox): string[] {
  const all = editor.getCurrentPageShapeIds();
  const inside = all.filter((id) => {
    if (id === FRAME_ID) return false;
    const box = editor.getShapePageBounds(id);
    return !box || (box.w === 0 && box.h === 0) || !apart(box, bounds);
  });
  // A lone frame would be exported as its contents alone, without its border.
  const loneFrame = inside.length === 1 && all.length > 1 && editor.getShape(inside[0] ?? '')?.type === 'frame';
  return loneFrame ? all : inside;
}

export async function renderStillImage(
  editor: PenvasEditor,
  bounds: PageBox,
  dark: boolean,
  screen: ScreenSize,
): Promise<HTMLCanvasElement> {
  // Texts are laid out with their own faces, not with a fallback's metrics.
  await installFontFaces();
  const pixelRatio = previewPixelRatio(bounds, screen);
  const { canvas } = await toCanvas(
    editor,
    shapesToDraw(editor, bounds),
    { bounds, scale: 1, background: true, padding: 0, darkMode: dark, pixelRatio },
    { fontUrls: FONT_URLS },
  );
  return canvas;
}
