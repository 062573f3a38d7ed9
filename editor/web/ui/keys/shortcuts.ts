// The editor's keyboard shortcuts: key events anywhere in the editor (the
// canvas or its interface) matched against the shortcut texts of the
// interface's tables. Nothing here fires while the user types into a field
// or composes text, nor while `isActive` says no (an open menu, a shape
// being edited, a crashed editor). The comma key stands in for the primary
// pointer button at the pointer's last position.
import type { JsonObject } from '../../host/types';
import { isTypingEvent, matchesKbd, parseKbd, type KeyCombo } from './kbd';

export interface Shortcut {
  kbd: string;
  // Answers whether the key was used (its default is then prevented).
  run: (event: KeyboardEvent) => boolean;
}

export interface ShortcutOptions {
  isActive: () => boolean;
  dispatch: (event: JsonObject) => void;
}

interface Bound {
  combos: KeyCombo[];
  run: Shortcut['run'];
}

function isCommaPress(e: KeyboardEvent): boolean {
  return (e.key === ',' || (e.code === 'Comma' && e.key.length !== 1)) && !e.shiftKey && !e.altKey && !e.ctrlKey && !e.metaKey;
}

export function attachShortcuts(
  root: HTMLElement,
  canvas: HTMLElement,
  shortcuts: readonly Shortcut[],
  options: ShortcutOptions,
): () => void {
  const bound: Bound[] = shortcuts.map((s) => ({ combos: parseKbd(s.kbd), run: s.run }));
  let pointer = { x: 0, y: 0 };
  let commaDown = false;

  const pointerEvent = (name: string, e: KeyboardEvent): JsonObject => ({
    type: 'pointer',
    name,
    point: { x: pointer.x, y: pointer.y, z: 0.5 },
    pointerType: 'mouse',
    pointerId: 1,
    button: 0,
    shiftKey: e.shiftKey,
    altKey: e.altKey,
    ctrlKey: e.ctrlKey || e.metaKey,
    metaKey: e.metaKey,
    target: 'canvas',
  });

  const onKeyDown = (e: KeyboardEvent) => {
    if (isTypingEvent(e) || !options.isActive()) return;
    if (isCommaPress(e)) {
      e.preventDefault();
      if (!commaDown) {
        commaDown = true;
        options.dispatch(pointerEvent('pointer_down', e));
      }
      return;
    }
    if (e.repeat && !e.ctrlKey && !e.metaKey && !e.altKey) {
      // Holding a tool key is no reason to restart the tool sixty times.
      const repeated = bound.find((b) => matchesKbd(e, b.combos));
      if (repeated) e.preventDefault();
      return;
    }
    for (const b of bound) {
      if (!matchesKbd(e, b.combos)) continue;
      try {
        if (b.run(e)) e.preventDefault();
      } catch (error) {
        console.warn('[penvas] shortcut failed', error);
      }
      return;
    }
  };
  const onKeyUp = (e: KeyboardEvent) => {
    if (commaDown && (e.key === ',' || e.code === 'Comma')) {
      commaDown = false;
      options.dispatch(pointerEvent('pointer_up', e));
    }
  };
  const onPointerMove = (e: PointerEvent) => {
    pointer = { x: e.clientX, y: e.clientY };
  };
  root.addEventListener('keydown', onKeyDown);
  root.addEventListener('keyup', onKeyUp);
  canvas.addEventListener('pointermove', onPointerMove);
  return () => {
    root.removeEventListener('keydown', onKeyDown);
    root.removeEventListener('keyup', onKeyUp);
    canvas.removeEventListener('pointermove', onPointerMove);
  };
}
