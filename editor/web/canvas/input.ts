// Turns the canvas element's native pointer, key and wheel events into the
// core's input records. Points are client pixels of the page, z the pen
// pressure (0.5 for devices without one).
import type { JsonObject } from '../host/types';
import { TouchPinch } from './touch_pinch';

export type Dispatch = (event: JsonObject) => void;

function modifiers(e: KeyboardEvent | PointerEvent | WheelEvent | MouseEvent): JsonObject {
  return { shiftKey: e.shiftKey, altKey: e.altKey, ctrlKey: e.ctrlKey || e.metaKey, metaKey: e.metaKey };
}

function pressure(e: PointerEvent): number {
  if (e.pointerType === 'mouse') return 0.5;
  // Some pens report 0 between samples; keep strokes from thinning to nothing.
  return e.pressure > 0 ? e.pressure : 0.5;
}

const point = (e: PointerEvent | WheelEvent | MouseEvent, z = 0.5) => ({ x: e.clientX, y: e.clientY, z });

const pointerType = (e: PointerEvent) => (e.pointerType === 'pen' || e.pointerType === 'touch' ? e.pointerType : 'mouse');

function pointerRecord(name: string, e: PointerEvent): JsonObject {
  return {
    type: 'pointer',
    name,
    point: point(e, pressure(e)),
    pointerType: pointerType(e),
    pointerId: e.pointerId,
    button: e.button,
    ...modifiers(e),
    target: 'canvas',
  };
}

// One line of a wheel in pixels, as browsers scroll.
const LINE_PX = 16;

// The wheel record carries the browser's deltas in pixels; the core turns
// them into pan and zoom amounts itself (negating them, zooming with ctrl,
// alt or meta, a trackpad pinch arriving as ctrl+wheel, and turning a
// shifted vertical wheel sideways).
export function wheelRecord(e: Pick<WheelEvent, 'deltaX' | 'deltaY' | 'deltaMode' | 'shiftKey' | 'altKey' | 'ctrlKey' | 'metaKey' | 'clientX' | 'clientY'>): JsonObject | null {
  const scale = e.deltaMode === 1 ? LINE_PX : e.deltaMode === 2 ? 800 : 1;
  const dx = e.deltaX * scale;
  const dy = e.deltaY * scale;
  if (dx === 0 && dy === 0) return null;
  return {
    type: 'wheel',
    point: { x: e.clientX, y: e.clientY, z: 0.5 },
    delta: { x: dx, y: dy, z: 0 },
    shiftKey: e.shiftKey,
    altKey: e.altKey,
    ctrlKey: e.ctrlKey || e.metaKey,
    metaKey: e.metaKey,
  };
}

// Keys whose browser default (scrolling, going back, focus moves) would
// fight the canvas.
const CAPTURED_KEYS = new Set([' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace', 'Tab']);

export function attachInput(
  element: HTMLElement,
  dispatch: Dispatch,
  isEditingText: () => boolean,
): () => void {
  const down = new Set<number>();
  const pinch = new TouchPinch(dispatch);

  const onPointerDown = (e: PointerEvent) => {
    if (e.target instanceof Element && e.target.closest('.penvas-text-editor')) return;
    element.focus({ preventScroll: true });
    try {
      element.setPointerCapture(e.pointerId);
    } catch {
      // The pointer may already be gone (a synthetic event); input still works.
    }
    e.preventDefault();
    if (pinch.down(e)) {
      // The fingers now pinch; their own downs and ups are done with.
      down.clear();
      return;
    }
    down.add(e.pointerId);
    dispatch(pointerRecord('pointer_down', e));
  };
  const onPointerMove = (e: PointerEvent) => {
    if (e.target instanceof Element && e.target.closest('.penvas-text-editor') && !down.has(e.pointerId)) return;
    if (pinch.move(e)) return;
    const record = pointerRecord('pointer_move', e);
    const samples = typeof e.getCoalescedEvents === 'function' ? e.getCoalescedEvents() : [];
    if (samples.length > 1) record.coalesced = samples.map((s) => point(s, pressure(s)));
    dispatch(record);
  };
  const onPointerUp = (e: PointerEvent) => {
    pinch.up(e);
    if (!down.delete(e.pointerId)) return;
    try {
      element.releasePointerCapture(e.pointerId);
    } catch {
      // Already released.
    }
    dispatch(pointerRecord('pointer_up', e));
  };
  const onPointerCancel = (e: PointerEvent) => {
    pinch.up(e);
    if (down.delete(e.pointerId)) dispatch({ type: 'misc', name: 'cancel' });
  };
  const onWheel = (e: WheelEvent) => {
    if (e.target instanceof Element && e.target.closest('.penvas-text-editor') && !e.ctrlKey) {
      // Scrolling over the text being edited stays with it.
      if (isEditingText()) return;
    }
    e.preventDefault();
    const record = wheelRecord(e);
    if (record) dispatch(record);
  };
  const onKey = (e: KeyboardEvent) => {
    if (e.target !== element) return;
    const name = e.type === 'keyup' ? 'key_up' : e.repeat ? 'key_repeat' : 'key_down';
    if (CAPTURED_KEYS.has(e.key)) e.preventDefault();
    dispatch({ type: 'keyboard', name, key: e.key, code: e.code, ...modifiers(e) });
    // Escape is what cancels: a drag rolls back to its mark, a box selection
    // restores the selection it began with, idle select clears the
    // selection, and a drawing tool hands back to select.
    if (name === 'key_down' && e.key === 'Escape' && !e.isComposing) dispatch({ type: 'misc', name: 'cancel' });
  };
  const onContextMenu = (e: MouseEvent) => e.preventDefault();

  element.addEventListener('pointerdown', onPointerDown);
  element.addEventListener('pointermove', onPointerMove);
  element.addEventListener('pointerup', onPointerUp);
  element.addEventListener('pointercancel', onPointerCancel);
  element.addEventListener('lostpointercapture', onPointerUp);
  element.addEventListener('wheel', onWheel, { passive: false });
  element.addEventListener('keydown', onKey);
  element.addEventListener('keyup', onKey);
  element.addEventListener('contextmenu', onContextMenu);
  return () => {
    element.removeEventListener('pointerdown', onPointerDown);
    element.removeEventListener('pointermove', onPointerMove);
    element.removeEventListener('pointerup', onPointerUp);
    element.removeEventListener('pointercancel', onPointerCancel);
    element.removeEventListener('lostpointercapture', onPointerUp);
    element.removeEventListener('wheel', onWheel);
    element.removeEventListener('keydown', onKey);
    element.removeEventListener('keyup', onKey);
    element.removeEventListener('contextmenu', onContextMenu);
  };
}
