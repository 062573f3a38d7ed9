// The preview's picture: every shape of the current page inside the recorded
// bounds, over the palette's background, as a PNG at the renderer's default
// pixel ratio of 2 so it stays sharp on dense screens.
import type { PenvasEditor } from '../../editor/web/core.js';
import { toImage } from '../../editor/web/export/index.js';
import { FONT_URLS, installFontFaces } from '../../editor/web/fonts.js';
import type { PageBox } from '../state/page-state.js';

export async function renderStillImage(editor: PenvasEditor, bounds: PageBox, dark: boolean): Promise<Blob> {
  // Texts are laid out with their own faces, not with a fallback's metrics.
  await installFontFaces();
  const image = await toImage(
    editor,
    editor.getCurrentPageShapeIds(),
    { bounds, scale: 1, background: true, padding: 0, darkMode: dark, format: 'png' },
    { fontUrls: FONT_URLS },
  );
  return image.blob;
}
