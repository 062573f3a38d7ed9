// Dragging a tool-bar button onto the canvas: the tool's shape appears under
// the pointer and follows it until the button is let go; texts and notes
// then start editing.
import type { UiContext } from '../context';
import type { ToolItem } from '../tables';
import type { JsonObject } from '../../host/types';

interface DragShape {
  w: number;
  h: number;
  props: (ctx: UiContext) => JsonObject;
  type: string;
  edit: boolean;
}

function dragShape(item: ToolItem): DragShape | null {
  if (item.geo) return { type: 'geo', w: 200, h: 200, props: () => ({ geo: item.geo!, w: 200, h: 200 }), edit: false };
  switch (item.toolId) {
    case 'text':
      return {
        type: 'text',
        w: 60,
        h: 30,
        props: (ctx) => ({ richText: ctx.editor.call('plainTextToRichText', { text: ctx.t('tool.text') }) }),
        edit: true,
      };
    case 'frame':
      return { type: 'frame', w: 320, h: 180, props: () => ({ w: 320, h: 180 }), edit: false };
    case 'note':
      return { type: 'note', w: 200, h: 200, props: () => ({}), edit: true };
    default:
      return null;
  }
}

export function canDragOut(item: ToolItem): boolean {
  return dragShape(item) !== null;
}

// Starts following a press on a tool button; once the pointer leaves the
// tool bar the shape is made, and then moves with the pointer.
export function startToolDrag(ctx: UiContext, item: ToolItem, down: PointerEvent, bar: HTMLElement): void {
  const shape = dragShape(item);
  if (!shape || ctx.state.readonly.value || down.button !== 0) return;
  const doc = bar.ownerDocument;
  let id: string | null = null;
  const place = (e: PointerEvent) => {
    const point = ctx.editor.call('screenToPage', { x: e.clientX, y: e.clientY });
    return { x: point.x - shape.w / 2, y: point.y - shape.h / 2 };
  };
  const onMove = (e: PointerEvent) => {
    try {
      if (id === null) {
        const barBox = bar.getBoundingClientRect();
        const outside = e.clientY < barBox.top - 8 || e.clientY > barBox.bottom + 8 || e.clientX < barBox.left - 8 || e.clientX > barBox.right + 8;
        if (!outside) return;
        ctx.editor.markHistoryStoppingPoint('drag shape tool');
        const newId = `shape:${Date.now().toString(36)}${Math.random().toString(36).slice(2, 10)}`;
        ctx.editor.createShapes([{ id: newId, type: shape.type, ...place(e), props: shape.props(ctx) }]);
        // Refused (the page is full): the core has said why.
        if (ctx.editor.getShape(newId) === null) {
          stop();
          return;
        }
        id = newId;
        ctx.editor.call('setSelectedShapes', { ids: [id] });
        return;
      }
      ctx.editor.updateShapes([{ id, type: shape.type, ...place(e) }]);
    } catch (error) {
      stop();
      ctx.report(error);
    }
  };
  const onUp = () => {
    stop();
    if (id === null) return;
    try {
      ctx.editor.call('setCurrentTool', { id: 'select' });
      ctx.canvas.focus({ preventScroll: true });
      if (shape.edit) {
        ctx.editor.call('setEditingShape', { id });
        // The placeholder text is selected, so typing replaces it; the
        // editing element comes with the next drawn frame.
        const win = doc.defaultView ?? window;
        win.requestAnimationFrame(() =>
          win.requestAnimationFrame(() => {
            const field = ctx.canvas.querySelector<HTMLElement>('.penvas-text-editor');
            if (field) doc.getSelection()?.selectAllChildren(field);
          }),
        );
      }
    } catch (error) {
      ctx.report(error);
    }
  };
  const stop = () => {
    doc.removeEventListener('pointermove', onMove, true);
    doc.removeEventListener('pointerup', onUp, true);
    doc.removeEventListener('pointercancel', stop, true);
  };
  doc.addEventListener('pointermove', onMove, true);
  doc.addEventListener('pointerup', onUp, true);
  doc.addEventListener('pointercancel', stop, true);
}
