// Two fingers on a touch screen: a pinch zooms about their centre and moving
// them together pans. The gesture first waits to learn which it is (the
// distance changing by more than 24 px means zooming, the centre moving by
// more than 16 px panning; a pan turns into a zoom past 64 px), then sends
// the core pinch records whose point carries the centre and, as z, the
// scale since the gesture began (1 while panning).
import type { JsonObject } from '../host/types';

type Mode = 'not sure' | 'zooming' | 'panning';

export class TouchPinch {
  private readonly touches = new Map<number, { x: number; y: number }>();
  private active = false;
  private mode: Mode = 'not sure';
  private startDistance = 0;
  private startCenter = { x: 0, y: 0 };
  private lastCenter = { x: 0, y: 0 };
  private scale = 1;

  constructor(private readonly dispatch: (event: JsonObject) => void) {}

  get pinching(): boolean {
    return this.active;
  }

  // Returns true when the event belongs to a pinch and must not reach the
  // tools as a plain pointer event.
  down(e: PointerEvent): boolean {
    if (e.pointerType !== 'touch') return false;
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (this.touches.size !== 2 || this.active) return this.active;
    const { center, distance } = this.measure();
    this.active = true;
    this.mode = 'not sure';
    this.startDistance = Math.max(1, distance);
    this.startCenter = center;
    this.lastCenter = center;
    this.scale = 1;
    this.send('pinch_start', center, { x: 0, y: 0 }, 1);
    return true;
  }

  move(e: PointerEvent): boolean {
    if (!this.touches.has(e.pointerId)) return false;
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (!this.active || this.touches.size < 2) return this.active;
    const { center, distance } = this.measure();
    const moved = Math.hypot(center.x - this.startCenter.x, center.y - this.startCenter.y);
    const stretched = Math.abs(distance - this.startDistance);
    if (this.mode === 'not sure') {
      if (stretched > 24) this.mode = 'zooming';
      else if (moved > 16) this.mode = 'panning';
    } else if (this.mode === 'panning' && stretched > 64) {
      this.mode = 'zooming';
    }
    if (this.mode === 'zooming') this.scale = distance / this.startDistance;
    const delta = { x: center.x - this.lastCenter.x, y: center.y - this.lastCenter.y };
    this.lastCenter = center;
    this.send('pinch', center, delta, this.scale);
    return true;
  }

  up(e: PointerEvent): boolean {
    if (!this.touches.delete(e.pointerId)) return false;
    if (!this.active) return false;
    if (this.touches.size < 2) {
      this.active = false;
      this.send('pinch_end', this.lastCenter, { x: 0, y: 0 }, this.scale);
      // The finger still down starts nothing until it lifts.
    }
    return true;
  }

  private measure() {
    const [a, b] = [...this.touches.values()] as [{ x: number; y: number }, { x: number; y: number }];
    return { center: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, distance: Math.hypot(a.x - b.x, a.y - b.y) };
  }

  private send(name: string, center: { x: number; y: number }, delta: { x: number; y: number }, z: number) {
    this.dispatch({
      type: 'pinch',
      name,
      point: { x: center.x, y: center.y, z },
      delta: { x: delta.x, y: delta.y, z: 0 },
      shiftKey: false,
      altKey: false,
      ctrlKey: false,
      metaKey: false,
    });
  }
}
