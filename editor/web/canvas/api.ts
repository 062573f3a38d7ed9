// Typed calls to the parts of the core's API that the canvas uses.
import type { PenvasEditor } from '../core';
import type { Box, JsonObject } from '../types';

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

export class CanvasApi {
  constructor(readonly editor: PenvasEditor) {}

  renderingShapes(): RenderingShape[] {
    return this.editor.call('getRenderingShapes') as unknown as RenderingShape[];
  }
  shapeSvgs(ids: string[], zoom: number, darkMode: boolean): Record<string, ShapeSvg | null> {
    return this.editor.call('getShapeSvg', { ids, zoom, darkMode }) as unknown as Record<string, ShapeSvg | null>;
  }
  camera(): Camera {
    return this.editor.call('getCamera') as unknown as Camera;
  }
  viewportPageBounds(): Box {
    return this.editor.call('getViewportPageBounds') as unknown as Box;
  }
  updateViewportScreenBounds(box: Box): void {
    this.editor.call('updateViewportScreenBounds', box);
  }
  dispatch(event: JsonObject): void {
    this.editor.call('dispatch', { event });
  }
  tick(elapsedMs: number): void {
    this.editor.call('tick', { elapsedMs });
  }
  runDueTimers(): void {
    this.editor.call('runDueTimers');
  }
  editingShapeId(): string | null {
    return this.editor.call('getEditingShapeId') as string | null;
  }
  setEditingShape(id: string | null): void {
    this.editor.call('setEditingShape', { id });
  }
  cursor(): unknown {
    return this.editor.call('getCursor');
  }
}

// The CSS cursor for the core's cursor record ({type, rotation} or a name).
export function cssCursor(cursor: unknown): string {
  const type = typeof cursor === 'string' ? cursor : (cursor as { type?: unknown } | null)?.type;
  if (typeof type !== 'string' || type === '') return 'default';
  const names: Record<string, string> = {
    cross: 'crosshair',
    'nwse-resize': 'nwse-resize',
    'nesw-resize': 'nesw-resize',
    'ew-resize': 'ew-resize',
    'ns-resize': 'ns-resize',
    'zoom-in': 'zoom-in',
    'zoom-out': 'zoom-out',
  };
  if (names[type]) return names[type]!;
  // Rotation cursors have no CSS equivalent.
  if (type.includes('rotate') || type.includes('corner')) return 'grab';
  return /^[a-z-]+$/.test(type) ? type : 'default';
}
