// The editor's keyboard shortcuts that the canvas answers while it has the
// focus (never while a text is edited: its keys stay in the editing element):
// tools, undo and redo, deleting the selection, and zooming.
import type { PenvasEditor } from '../core';

const ZOOM_ANIMATION = { animation: { duration: 320 } };

// key (lower case, with "shift+" when shift is held) -> tool id and, for
// the geometric tools, the geo style they draw.
const TOOL_KEYS: Record<string, [string, string?]> = {
  v: ['select'],
  h: ['hand'],
  d: ['draw'],
  b: ['draw'],
  x: ['draw'],
  e: ['eraser'],
  a: ['arrow'],
  t: ['text'],
  n: ['note'],
  r: ['geo', 'rectangle'],
  o: ['geo', 'ellipse'],
  l: ['line'],
  'shift+d': ['highlight'],
  k: ['laser'],
  f: ['frame'],
};

export function attachShortcuts(element: HTMLElement, editor: PenvasEditor): () => void {
  const run = (e: KeyboardEvent): boolean => {
    const accel = e.ctrlKey || e.metaKey;
    const key = e.key.toLowerCase();
    if (accel && !e.altKey) {
      if (key === 'z' && !e.shiftKey) editor.undo();
      else if ((key === 'z' && e.shiftKey) || key === 'y') editor.redo();
      else if (key === '=' || key === '+') editor.call('zoomIn', { options: ZOOM_ANIMATION });
      else if (key === '-') editor.call('zoomOut', { options: ZOOM_ANIMATION });
      else return false;
      return true;
    }
    if (e.altKey || e.repeat) return false;
    if (e.key === 'Delete' || e.key === 'Backspace') {
      const ids = editor.call('getSelectedShapeIds') as string[];
      if (ids.length === 0) return false;
      editor.markHistoryStoppingPoint('delete-shapes');
      editor.deleteShapes(ids);
      return true;
    }
    if (e.shiftKey && e.code === 'Digit0') editor.call('resetZoom', { options: ZOOM_ANIMATION });
    else if (e.shiftKey && e.code === 'Digit1') editor.call('zoomToFit', { options: ZOOM_ANIMATION });
    else if (!e.shiftKey && key === '=') editor.call('zoomIn', { options: ZOOM_ANIMATION });
    else if (!e.shiftKey && key === '-') editor.call('zoomOut', { options: ZOOM_ANIMATION });
    else {
      const tool = TOOL_KEYS[(e.shiftKey ? 'shift+' : '') + key];
      if (!tool) return false;
      if (tool[1]) editor.setStyleForNextShapes('penvas:geo', tool[1]);
      editor.call('setCurrentTool', { id: tool[0] });
    }
    return true;
  };
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.target !== element || e.isComposing) return;
    try {
      if (run(e)) e.preventDefault();
    } catch (error) {
      console.warn('[penvas] shortcut failed', error);
    }
  };
  element.addEventListener('keydown', onKeyDown);
  return () => element.removeEventListener('keydown', onKeyDown);
}
