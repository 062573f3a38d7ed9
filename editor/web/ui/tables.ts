// The two tables the whole interface is rendered from: the tools and the
// actions, each with its label key, icon, shortcut and handler. The tool
// bar, the menus, the quick actions and the keyboard all read them, so a
// command looks and behaves the same wherever it is offered.
import type { UiContext, UiSource } from './context';
import { copySelection, pasteFromClipboard } from '../clipboard/clipboard';
import { clipboardPort } from './clipboard_port';
import { exportAs } from './export_actions';

export interface UiItem {
  id: string;
  // A message key, or a literal text the message tables do not hold.
  label: string;
  icon: string;
  kbd?: string;
  readonlyOk: boolean;
  onSelect: (ctx: UiContext, source: UiSource) => void;
  // Whether the item applies now; an item that does not is not offered.
  isAvailable?: (ctx: UiContext) => boolean;
  // Shown with a check mark when this answers true.
  checked?: (ctx: UiContext) => boolean;
  // The key is the system's clipboard key: the document's clipboard event
  // answers it, so the shortcut only names it.
  clipboardEvent?: boolean;
}

export interface ToolItem extends UiItem {
  // The core tool this item makes current.
  toolId: string;
  // For the geometric shapes: the kind the geo tool draws.
  geo?: string;
}

const ANIMATED = { options: { animation: { duration: 320 } } };

// The tool-bar order. An item is shown only when the core has its tool.
const TOOL_ROWS: [id: string, icon: string, kbd: string | undefined, toolId: string, geo?: string][] = [
  ['select', 'tool-pointer', 'v', 'select'],
  ['hand', 'tool-hand', 'h', 'hand'],
  ['draw', 'tool-pencil', 'd, b, x', 'draw'],
  ['eraser', 'tool-eraser', 'e', 'eraser'],
  ['arrow', 'tool-arrow', 'a', 'arrow'],
  ['text', 'tool-text', 't', 'text'],
  ['note', 'tool-note', 'n', 'note'],
  ['rectangle', 'geo-rectangle', 'r', 'geo', 'rectangle'],
  ['ellipse', 'geo-ellipse', 'o', 'geo', 'ellipse'],
  ['triangle', 'geo-triangle', undefined, 'geo', 'triangle'],
  ['diamond', 'geo-diamond', undefined, 'geo', 'diamond'],
  ['hexagon', 'geo-hexagon', undefined, 'geo', 'hexagon'],
  ['oval', 'geo-oval', undefined, 'geo', 'oval'],
  ['rhombus', 'geo-rhombus', undefined, 'geo', 'rhombus'],
  ['star', 'geo-star', undefined, 'geo', 'star'],
  ['cloud', 'geo-cloud', undefined, 'geo', 'cloud'],
  ['heart', 'geo-heart', undefined, 'geo', 'heart'],
  ['x-box', 'geo-x-box', undefined, 'geo', 'x-box'],
  ['check-box', 'geo-check-box', undefined, 'geo', 'check-box'],
  ['arrow-left', 'geo-arrow-left', undefined, 'geo', 'arrow-left'],
  ['arrow-up', 'geo-arrow-up', undefined, 'geo', 'arrow-up'],
  ['arrow-down', 'geo-arrow-down', undefined, 'geo', 'arrow-down'],
  ['arrow-right', 'geo-arrow-right', undefined, 'geo', 'arrow-right'],
  ['line', 'tool-line', 'l', 'line'],
  ['highlight', 'tool-highlight', 'shift+d', 'highlight'],
  ['redact', 'tool-redact', 'p', 'redact'],
  ['counter', 'tool-counter', 'c', 'counter'],
  ['laser', 'tool-laser', 'k', 'laser'],
  ['frame', 'tool-frame', 'f', 'frame'],
];

export function selectTool(ctx: UiContext, item: Pick<ToolItem, 'toolId' | 'geo'>): void {
  if (item.geo) ctx.editor.setStyleForNextShapes('penvas:geo', item.geo);
  // Choosing the current tool again starts it afresh (a half-made
  // selection or stroke is let go).
  ctx.editor.call('setCurrentTool', { id: item.toolId });
}

export const TOOLS: readonly ToolItem[] = TOOL_ROWS.map(([id, icon, kbd, toolId, geo]) => ({
  id,
  label: `tool.${id}`,
  icon,
  ...(kbd ? { kbd } : {}),
  readonlyOk: id === 'select' || id === 'hand' || id === 'laser',
  toolId,
  ...(geo ? { geo } : {}),
  onSelect: (ctx) => selectTool(ctx, { toolId, ...(geo ? { geo } : {}) }),
}));

// Whether the tool bar shows the item as the current tool.
export function isCurrentTool(ctx: UiContext, item: ToolItem): boolean {
  if (ctx.state.toolId.value !== item.toolId) return false;
  return item.geo === undefined || ctx.state.geo.value === item.geo;
}

export function availableTools(ctx: UiContext): ToolItem[] {
  const ids = new Set(ctx.state.tools.value.map((tool) => tool.id));
  return TOOLS.filter((item) => ids.has(item.toolId) && (!ctx.state.readonly.value || item.readonlyOk));
}

const hasSelection = (ctx: UiContext) => ctx.state.selectedIds.value.length > 0;

// Ids of the selected shapes, freshly asked: a shortcut may follow a
// change the interface has not heard of yet.
const selectedIds = (ctx: UiContext) => ctx.editor.call('getSelectedShapeIds');

function selectionBounds(ctx: UiContext) {
  let box: { x: number; y: number; w: number; h: number } | null = null;
  for (const id of selectedIds(ctx)) {
    const b = ctx.editor.getShapePageBounds(id);
    if (!b) continue;
    if (!box) box = { ...b };
    else {
      const x = Math.min(box.x, b.x);
      const y = Math.min(box.y, b.y);
      box = { x, y, w: Math.max(box.x + box.w, b.x + b.w) - x, h: Math.max(box.y + box.h, b.y + b.h) - y };
    }
  }
  return box;
}

export const ACTIONS: readonly UiItem[] = [
  {
    id: 'undo',
    label: 'action.undo',
    icon: 'undo',
    kbd: '$z',
    readonlyOk: false,
    isAvailable: (ctx) => ctx.state.canUndo.value,
    onSelect: (ctx) => ctx.editor.undo(),
  },
  {
    id: 'redo',
    label: 'action.redo',
    icon: 'redo',
    kbd: '$!z',
    readonlyOk: false,
    isAvailable: (ctx) => ctx.state.canRedo.value,
    onSelect: (ctx) => ctx.editor.redo(),
  },
  {
    id: 'delete',
    label: 'action.delete',
    icon: 'trash',
    kbd: '⌫, del',
    readonlyOk: false,
    isAvailable: hasSelection,
    onSelect: (ctx) => {
      const ids = selectedIds(ctx);
      if (ids.length === 0) return;
      ctx.editor.markHistoryStoppingPoint('delete');
      ctx.editor.deleteShapes(ids);
    },
  },
  {
    id: 'cut',
    label: 'action.cut',
    icon: 'cut',
    kbd: '$x',
    readonlyOk: false,
    clipboardEvent: true,
    isAvailable: hasSelection,
    onSelect: (ctx) => void copySelection(clipboardPort(ctx), true),
  },
  {
    id: 'copy',
    label: 'action.copy',
    icon: 'clipboard-copy',
    kbd: '$c',
    readonlyOk: true,
    clipboardEvent: true,
    isAvailable: hasSelection,
    onSelect: (ctx) => void copySelection(clipboardPort(ctx)),
  },
  {
    id: 'paste',
    label: 'action.paste',
    icon: 'clipboard',
    kbd: '$v',
    readonlyOk: false,
    clipboardEvent: true,
    onSelect: (ctx) => void pasteFromClipboard(clipboardPort(ctx)),
  },
  {
    id: 'duplicate',
    label: 'action.duplicate',
    icon: 'duplicate',
    kbd: '$d',
    readonlyOk: false,
    isAvailable: hasSelection,
    onSelect: (ctx) => {
      const ids = selectedIds(ctx);
      if (ids.length === 0) return;
      ctx.editor.markHistoryStoppingPoint('duplicate shapes');
      ctx.editor.call('duplicateShapes', { ids });
    },
  },
  {
    id: 'select-all',
    label: 'action.select-all',
    icon: 'check',
    kbd: '$a',
    readonlyOk: true,
    isAvailable: (ctx) => ctx.state.hasShapes.value,
    onSelect: (ctx) => ctx.editor.call('selectAll'),
  },
  {
    id: 'select-none',
    label: 'action.select-none',
    icon: 'cross-2',
    readonlyOk: true,
    isAvailable: hasSelection,
    onSelect: (ctx) => ctx.editor.call('selectNone'),
  },
  {
    id: 'toggle-lock',
    label: 'action.toggle-lock',
    icon: 'lock',
    kbd: 'shift+l',
    readonlyOk: false,
    isAvailable: hasSelection,
    onSelect: (ctx) => {
      const shapes = selectedIds(ctx)
        .map((id) => ctx.editor.getShape(id))
        .filter((shape) => shape !== null);
      if (shapes.length === 0) return;
      // Mixed: everything gets locked; all locked: everything unlocked.
      const lock = shapes.some((shape) => !shape.isLocked);
      ctx.editor.markHistoryStoppingPoint('locking');
      ctx.editor.updateShapes(shapes.map((shape) => ({ id: shape.id, type: shape.type, isLocked: lock })));
    },
  },
  {
    id: 'zoom-in',
    label: 'action.zoom-in',
    icon: 'zoom-in',
    kbd: '$=, =',
    readonlyOk: true,
    onSelect: (ctx) => ctx.editor.call('zoomIn', ANIMATED),
  },
  {
    id: 'zoom-out',
    label: 'action.zoom-out',
    icon: 'zoom-out',
    kbd: '$-, -',
    readonlyOk: true,
    onSelect: (ctx) => ctx.editor.call('zoomOut', ANIMATED),
  },
  {
    id: 'zoom-to-100',
    label: 'action.zoom-to-100',
    icon: 'reset-zoom',
    kbd: '!0',
    readonlyOk: true,
    onSelect: (ctx) => ctx.editor.call('resetZoom', ANIMATED),
  },
  {
    id: 'zoom-to-fit',
    label: 'action.zoom-to-fit',
    icon: 'corners',
    kbd: '!1',
    readonlyOk: true,
    isAvailable: (ctx) => ctx.state.hasShapes.value,
    onSelect: (ctx) => ctx.editor.call('zoomToFit', ANIMATED),
  },
  {
    id: 'zoom-to-selection',
    label: 'action.zoom-to-selection',
    icon: 'crop',
    kbd: '!2',
    readonlyOk: true,
    isAvailable: hasSelection,
    onSelect: (ctx) => {
      const bounds = selectionBounds(ctx);
      if (bounds) ctx.editor.call('zoomToBounds', { bounds, ...ANIMATED });
    },
  },
  {
    id: 'toggle-tool-lock',
    label: 'action.toggle-tool-lock',
    icon: 'lock',
    kbd: 'q',
    readonlyOk: false,
    checked: (ctx) => ctx.state.toolLocked.value,
    onSelect: (ctx) => ctx.editor.call('setToolLocked', { locked: !ctx.state.toolLocked.value }),
  },
  {
    id: 'toggle-dark-mode',
    label: 'action.toggle-dark-mode',
    icon: 'color',
    kbd: '$/',
    readonlyOk: true,
    onSelect: (ctx) => {
      const dark = ctx.editor.call('isDarkMode');
      ctx.editor.updateUserPreferences({ colorScheme: dark ? 'light' : 'dark' });
    },
  },
  {
    id: 'select-geo-tool',
    label: 'tool.rectangle',
    icon: 'geo-rectangle',
    kbd: 'g',
    readonlyOk: false,
    isAvailable: (ctx) => ctx.state.hasTool('geo'),
    onSelect: (ctx) => ctx.editor.call('setCurrentTool', { id: 'geo' }),
  },
  {
    id: 'export-as-svg',
    label: 'action.export-as-svg',
    icon: 'download',
    readonlyOk: true,
    isAvailable: (ctx) => ctx.state.hasShapes.value,
    onSelect: (ctx) => void exportAs(ctx, 'svg'),
  },
  {
    id: 'export-as-png',
    label: 'action.export-as-png',
    icon: 'download',
    readonlyOk: true,
    isAvailable: (ctx) => ctx.state.hasShapes.value,
    onSelect: (ctx) => void exportAs(ctx, 'png'),
  },
  {
    id: 'exit-pen-mode',
    label: 'action.exit-pen-mode',
    icon: 'cross-2',
    readonlyOk: true,
    isAvailable: (ctx) => ctx.state.penMode.value,
    onSelect: (ctx) => ctx.editor.call('updateInstanceState', { partial: { isPenMode: false } }),
  },
  {
    id: 'back-to-content',
    label: 'action.back-to-content',
    icon: 'arrow-left',
    readonlyOk: true,
    isAvailable: (ctx) => ctx.state.contentOffscreen.value,
    onSelect: (ctx) => ctx.editor.call('zoomToFit', ANIMATED),
  },
];

export function action(id: string): UiItem {
  const found = ACTIONS.find((item) => item.id === id);
  if (!found) throw new Error(`no action "${id}"`);
  return found;
}

// Runs an item unless read-only mode or its own condition rules it out;
// answers whether it ran.
export function runItem(ctx: UiContext, item: UiItem, source: UiSource): boolean {
  if (ctx.state.crashed.value !== null) return false;
  if (ctx.state.readonly.value && !item.readonlyOk) return false;
  if (item.isAvailable && !item.isAvailable(ctx)) return false;
  try {
    item.onSelect(ctx, source);
  } catch (error) {
    ctx.report(error);
  }
  return true;
}
