// The core calls the canvas makes, timed so that a frame's cost can be
// split between the core and the page. Types come from the generated
// declarations of the core's API.
import type { PenvasEditor } from '../host/core';
import type { CoreArgs, CoreArgsParam, CoreMethod, CoreResult } from '../generated/core_api';
import type { Box, CanvasFrame, Cursor, JsonObject, RenderingShape, ShapeSvg } from '../host/types';
import type { AlphaMask } from './asset_urls';

export class CanvasApi {
  // Milliseconds spent inside the core since the count was last reset.
  coreMs = 0;

  constructor(readonly editor: PenvasEditor) {}

  private call<M extends CoreMethod>(method: M, ...args: CoreArgsParam<M>): CoreResult<M> {
    const start = performance.now();
    try {
      return this.editor.call(method, ...args);
    } finally {
      this.coreMs += performance.now() - start;
    }
  }

  // Everything a frame draws, in one crossing; with `elapsedMs` the tools'
  // animations and timers advance first.
  frame(args: CoreArgs<'getCanvasFrame'>): CanvasFrame {
    return this.call('getCanvasFrame', args);
  }
  renderingShapes(): RenderingShape[] {
    return this.call('getRenderingShapes');
  }
  shapeSvgs(ids: string[], zoom: number, darkMode: boolean): Record<string, ShapeSvg | null> {
    // The canvas draws no indicators; leaving them out spares the core a second layout of each shape.
    return this.call('getShapeSvg', { ids, zoom, darkMode, indicators: false });
  }
  // `windowW`/`windowH` tell the core which canvas edges sit away from the
  // window's (edge scrolling starts at those edges).
  updateViewportScreenBounds(box: Box, windowW: number, windowH: number): void {
    this.call('updateViewportScreenBounds', { ...box, windowW, windowH });
  }
  dispatch(event: JsonObject): void {
    this.call('dispatch', { event });
  }
  // The shape being edited and what of it: the rich text it is, its
  // rich-text label, or its name in the heading; null while nothing is
  // edited.
  editingTarget(): CoreResult<'getEditingTarget'> {
    return this.call('getEditingTarget');
  }
  setEditingShape(id: string | null): void {
    this.call('setEditingShape', { id });
  }
  // Arrives after an image has decoded, perhaps once the editor is gone:
  // an image then simply hits as a whole box.
  setImageAlphaMask(assetId: string, mask: AlphaMask): void {
    try {
      this.call('setImageAlphaMask', { assetId, width: mask.width, height: mask.height, alpha: mask.alpha });
    } catch (error) {
      console.warn('[penvas] the image\'s transparency was not taken', error);
    }
  }
}

// Resize cursors by the direction they point in, a quarter turn apart per
// two entries: turned with the selection, a cursor becomes its neighbour.
const RESIZE_CURSORS = ['ew-resize', 'nwse-resize', 'ns-resize', 'nesw-resize'];

// The CSS cursor for the core's cursor record.
export function cssCursor(cursor: Cursor): string {
  const { type, rotation } = cursor;
  if (type === '') return 'default';
  const resize = RESIZE_CURSORS.indexOf(type);
  if (resize >= 0) {
    // Eighth turns: 45° steps between the four cursors, which repeat every half turn.
    const steps = Number.isFinite(rotation) ? Math.round(rotation / (Math.PI / 4)) : 0;
    return RESIZE_CURSORS[(((resize + steps) % 4) + 4) % 4]!;
  }
  const names: Record<string, string> = {
    cross: 'crosshair',
    'zoom-in': 'zoom-in',
    'zoom-out': 'zoom-out',
  };
  if (names[type]) return names[type]!;
  // Rotation cursors have no CSS equivalent.
  if (type.includes('rotate') || type.includes('corner')) return 'grab';
  return /^[a-z-]+$/.test(type) ? type : 'default';
}
