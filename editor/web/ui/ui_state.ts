// What the interface shows, kept as signals and updated from what the editor
// announces (store changes, tool switches, history availability, crashes)
// and from the canvas's own frames; nothing is read from the core while the
// editor sits idle.
import { batch, signal } from '@preact/signals';

import type { PenvasEditor } from '../host/core';
import type { JsonObject, PenvasRecord, StoreChange } from '../host/types';

export interface ToolInfo {
  id: string;
  lockable: boolean;
}

export class UiState {
  readonly tools = signal<readonly ToolInfo[]>([]);
  readonly toolId = signal('');
  readonly geo = signal('rectangle');
  readonly canUndo = signal(false);
  readonly canRedo = signal(false);
  readonly selectedIds = signal<readonly string[]>([]);
  readonly editingId = signal<string | null>(null);
  readonly zoom = signal(1);
  readonly toolLocked = signal(false);
  readonly penMode = signal(false);
  readonly readonly = signal(false);
  readonly crashed = signal<string | null>(null);
  // The page has shapes and none of them is in view.
  readonly contentOffscreen = signal(false);
  readonly hasShapes = signal(false);
  // The id of the open menu or popover; one at a time.
  readonly openMenu = signal<string | null>(null);
  // The tool-bar buttons shown inline, in order (number keys press them).
  readonly inlineToolIds = signal<readonly string[]>([]);

  private currentPageId = '';

  // The state as it is at mount; afterwards only announcements update it.
  load(editor: PenvasEditor): void {
    const instance = editor.call('getInstanceState');
    const pageState = editor.call('getCurrentPageState');
    this.currentPageId = String(instance.currentPageId ?? '');
    batch(() => {
      this.tools.value = editor.call('getTools');
      this.toolId.value = editor.call('getCurrentToolId');
      this.canUndo.value = editor.canUndo();
      this.canRedo.value = editor.canRedo();
      this.zoom.value = editor.call('getZoomLevel');
      this.crashed.value = editor.call('getCrashError');
      this.hasShapes.value = editor.getCurrentPageShapeIds().length > 0;
      this.takeInstance(instance);
      this.takePageState(pageState);
    });
  }

  hasTool(id: string): boolean {
    return this.tools.value.some((tool) => tool.id === id);
  }

  // Reads what the interface shows from a store change; answers whether the
  // page's shapes must be counted again (some went, or another page is
  // current). A shape that came simply means the page has shapes: drawing
  // costs no extra call.
  takeChange(change: StoreChange): boolean {
    let recount = false;
    let added = false;
    const visit = (record: PenvasRecord, kind: 'added' | 'updated' | 'removed') => {
      switch (record.typeName) {
        case 'instance':
          if (kind !== 'removed') {
            if ((record as JsonObject).currentPageId !== this.currentPageId) recount = true;
            this.takeInstance(record as JsonObject);
          }
          break;
        case 'instance_page_state':
          if (kind !== 'removed' && (record as JsonObject).pageId === this.currentPageId) this.takePageState(record as JsonObject);
          break;
        case 'shape':
          if (kind === 'added') added = true;
          else if (kind === 'removed') recount = true;
          break;
        default:
          break;
      }
    };
    batch(() => {
      for (const record of Object.values(change.changes.added)) visit(record, 'added');
      for (const [, after] of Object.values(change.changes.updated)) visit(after, 'updated');
      for (const record of Object.values(change.changes.removed)) visit(record, 'removed');
      if (added && !recount) this.hasShapes.value = true;
    });
    return recount;
  }

  private takeInstance(instance: JsonObject): void {
    this.currentPageId = String(instance.currentPageId ?? '');
    this.toolLocked.value = instance.isToolLocked === true;
    this.penMode.value = instance.isPenMode === true;
    this.readonly.value = instance.isReadonly === true;
    const styles = instance.stylesForNextShape as Record<string, string> | undefined;
    const geo = styles?.['penvas:geo'];
    if (typeof geo === 'string') this.geo.value = geo;
  }

  private takePageState(state: JsonObject): void {
    const ids = (state.selectedShapeIds as string[] | undefined) ?? [];
    const before = this.selectedIds.value;
    if (ids.length !== before.length || ids.some((id, i) => id !== before[i])) this.selectedIds.value = ids;
    this.editingId.value = (state.editingShapeId as string | null | undefined) ?? null;
  }
}
