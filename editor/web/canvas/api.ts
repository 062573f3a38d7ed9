// Typed calls to the parts of the core's API that the canvas uses.
import type { PenvasEditor } from '../core';
import type { Box, JsonObject } from '../types';
import type { AlphaMask } from './asset_urls';
import type { SelectionControls, SnapIndicators } from './overlay';

export interface RenderingShape {
  id: string;
  opacity: number;
  transform: [number, number, number, number, number, number];
  bounds: Box | null;
  clip: [number, number][] | null;
}

export interface ShapeSvg {
  markup: string;
  background: string | null;
  defs: string[];
  fontFaces: string[];
}

export interface EditingTarget {
  id: string;
  kind: 'richText' | 'name';
}

export interface Camera {
  x: number;
  y: number;
  z: number;
}

export interface Point3 {
  x: number;
  y: number;
  z: number;
}

// Methods a core may not offer (an older build, or one assembled without
// its input layer): the canvas then falls back to what it can work out
// itself, so shapes are still drawn.
const UNKNOWN_METHOD = /Unknown editor method/;

export class CanvasApi {
  private readonly missing = new Set<string>();
  // The canvas box, for the viewport when the core cannot say.
  screen = { x: 0, y: 0, w: 1080, h: 720 };
  // Milliseconds spent inside the core since the count was last reset, so a
  // frame's cost can be split between the core and the page.
  coreMs = 0;

  constructor(readonly editor: PenvasEditor) {}

  private invoke(method: string, args: object): ReturnType<PenvasEditor['call']> {
    const start = performance.now();
    try {
      return this.editor.call(method, args);
    } finally {
      this.coreMs += performance.now() - start;
    }
  }

  private optional<T>(method: string, args: object, fallback: () => T): T {
    if (this.missing.has(method)) return fallback();
    try {
      return this.invoke(method, args) as unknown as T;
    } catch (error) {
      if (!(error instanceof Error) || !UNKNOWN_METHOD.test(error.message)) throw error;
      this.missing.add(method);
      return fallback();
    }
  }

  renderingShapes(): RenderingShape[] {
    return this.invoke('getRenderingShapes', {}) as unknown as RenderingShape[];
  }
  shapeSvgs(ids: string[], zoom: number, darkMode: boolean): Record<string, ShapeSvg | null> {
    return this.invoke('getShapeSvg', { ids, zoom, darkMode }) as unknown as Record<string, ShapeSvg | null>;
  }
  camera(): Camera {
    return this.optional('getCamera', {}, () => ({ x: 0, y: 0, z: 1 }));
  }
  viewportPageBounds(camera: Camera): Box {
    return this.optional('getViewportPageBounds', {}, () => ({
      x: -camera.x,
      y: -camera.y,
      w: this.screen.w / camera.z,
      h: this.screen.h / camera.z,
    }));
  }
  // `windowW`/`windowH` tell the core which canvas edges sit away from the
  // window's (edge scrolling starts at those edges).
  updateViewportScreenBounds(box: Box, windowW: number, windowH: number): void {
    this.screen = box;
    this.optional('updateViewportScreenBounds', { ...box, windowW, windowH }, () => null);
  }
  dispatch(event: JsonObject): void {
    this.optional('dispatch', { event }, () => null);
  }
  tick(elapsedMs: number): void {
    this.optional('tick', { elapsedMs }, () => null);
  }
  runDueTimers(): void {
    this.optional('runDueTimers', {}, () => null);
  }
  // The shape being edited and what of it: its rich text, or its name in
  // the heading. A core that cannot say edits nothing, rather than handing
  // rich text to a shape that has none.
  editingTarget(): EditingTarget | null {
    return this.optional<EditingTarget | null>('getEditingTarget', {}, () => null);
  }
  setEditingShape(id: string | null): void {
    this.optional('setEditingShape', { id }, () => null);
  }
  cursor(): unknown {
    return this.optional('getCursor', {}, () => 'default');
  }
  // The selection box and its handles; null when the select tool shows none.
  selectionControls(): SelectionControls | null {
    return this.optional('getSelectionControls', {}, () => null);
  }
  // Arrives after an image has decoded, perhaps once the editor is gone:
  // an image then simply hits as a whole box.
  setImageAlphaMask(assetId: string, mask: AlphaMask): void {
    try {
      this.optional('setImageAlphaMask', { assetId, ...mask }, () => null);
    } catch (error) {
      console.warn('[penvas] the image\'s transparency was not taken', error);
    }
  }
  // What the current drag has lined up with; empty when it snaps to nothing.
  snapIndicators(): SnapIndicators {
    return this.optional('getSnapIndicators', {}, () => ({ points: [], gaps: [] }));
  }
}

// The CSS cursor for the core's cursor record ({type, rotation} or a name).
// Resize cursors by the direction they point in, a quarter turn apart per
// two entries: turned with the selection, a cursor becomes its neighbour.
const RESIZE_CURSORS = ['ew-resize', 'nwse-resize', 'ns-resize', 'nesw-resize'];

export function cssCursor(cursor: unknown): string {
  const type = typeof cursor === 'string' ? cursor : (cursor as { type?: unknown } | null)?.type;
  if (typeof type !== 'string' || type === '') return 'default';
  const rotation = typeof cursor === 'object' ? (cursor as { rotation?: unknown } | null)?.rotation : 0;
  const resize = RESIZE_CURSORS.indexOf(type);
  if (resize >= 0) {
    // Eighth turns: 45° steps between the four cursors, which repeat every half turn.
    const steps = typeof rotation === 'number' && Number.isFinite(rotation) ? Math.round(rotation / (Math.PI / 4)) : 0;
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
