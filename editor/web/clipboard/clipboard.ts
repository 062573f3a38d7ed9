// Copy, cut and paste of shapes through the system clipboard: as answers to
// the document's clipboard events while the editor has the focus (the keys,
// and in the desktop app the Edit menu, raise those), and as the actions
// the menus offer, which write and read the clipboard themselves.
import type { PenvasEditor } from '../host/core';
import { clipboardEntries, type ClipboardEntries } from './payload';
import { itemsFromClipboard, itemsFromDataTransfer, pasteActions, textAction, type PasteAction, type PasteItem } from './paste_items';

type Point = { x: number; y: number };

// What the clipboard needs of the interface it is mounted with, which tells
// the user what failed.
export interface ClipboardPort {
  readonly editor: PenvasEditor;
  // The canvas, whose document's clipboard is used.
  readonly canvas: HTMLElement;
  // A read-only editor copies but neither cuts nor pastes.
  isReadonly(): boolean;
  copyFailed(): void;
  // Reading the clipboard failed, or the core refused all it held
  // (`reason`: the core's refusal).
  pasteFailed(reason?: string): void;
  // Anything else that went wrong; the clipboard goes on.
  report(error: unknown): void;
}

// The entries for the selected shapes; an empty text when nothing could be
// taken, null when nothing is selected.
function entriesForSelection(ctx: ClipboardPort): ClipboardEntries | null {
  const ids = ctx.editor.call('getSelectedShapeIds');
  if (ids.length === 0) return null;
  const content = ctx.editor.call('getContentFromCurrentPage', { ids });
  if (content === null) return { html: '', text: '' };
  return clipboardEntries(content, ctx.editor.call('getContentPlainText', { ids }));
}

function writeEntries(data: DataTransfer, entries: ClipboardEntries): void {
  if (entries.html !== '') data.setData('text/html', entries.html);
  data.setData('text/plain', entries.text);
}

function deleteSelection(ctx: ClipboardPort): void {
  const ids = ctx.editor.call('getSelectedShapeIds');
  if (ids.length === 0) return;
  ctx.editor.markHistoryStoppingPoint('cut');
  ctx.editor.deleteShapes(ids);
}

// Writes through a copy command of the document (typed entries wherever the
// browser runs one for the page), else through the asynchronous clipboard;
// a clipboard without typed writes gets the wrapped HTML as its text.
async function writeClipboard(doc: Document, entries: ClipboardEntries): Promise<void> {
  let written = false;
  const take = (event: ClipboardEvent) => {
    if (!event.clipboardData) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    writeEntries(event.clipboardData, entries);
    written = true;
  };
  doc.addEventListener('copy', take, true);
  try {
    doc.execCommand('copy');
  } catch {
    // Refused: the asynchronous clipboard below.
  } finally {
    doc.removeEventListener('copy', take, true);
  }
  if (written) return;
  const clipboard = doc.defaultView?.navigator.clipboard;
  if (!clipboard) throw new Error('no clipboard');
  if (typeof ClipboardItem !== 'undefined' && typeof clipboard.write === 'function' && entries.html !== '') {
    const blob = (text: string, type: string) => new Blob([text], { type });
    await clipboard.write([new ClipboardItem({ 'text/html': blob(entries.html, 'text/html'), 'text/plain': blob(entries.text, 'text/plain') })]);
    return;
  }
  await clipboard.writeText(entries.html !== '' ? entries.html : entries.text);
}

// Pastes the first of the actions the editor takes; a refused content
// falls back to the text that came with it, and is told when none did.
function perform(ctx: ClipboardPort, actions: readonly PasteAction[], point: Point | null): void {
  let refusal: string | null = null;
  for (const action of actions) {
    if (action.kind === 'refused') {
      refusal ??= action.reason;
      continue;
    }
    try {
      if (action.kind === 'content') {
        ctx.editor.call('pasteContent', { content: action.content, point });
        return;
      }
      if (ctx.editor.call('pasteText', { text: action.text, point, ...(action.richText ? { richText: action.richText } : {}) }) !== null) return;
    } catch (error) {
      refusal ??= error instanceof Error ? error.message : String(error);
    }
  }
  if (refusal !== null) ctx.pasteFailed(refusal);
}

export interface ClipboardOptions {
  // No menu open, no shape being edited, no field of the editor focused, not crashed.
  isActive: () => boolean;
}

export interface AttachedClipboard {
  dispose(): void;
}

export function attachClipboard(ctx: ClipboardPort, container: HTMLElement, options: ClipboardOptions): AttachedClipboard {
  const doc = container.ownerDocument;
  const win = doc.defaultView ?? window;
  let shift = false;
  let pointer: Point | null = null;
  let middleReleased = false;

  const pasteAtCursor = () => {
    try {
      return ctx.editor.getUserPreferences().isPasteAtCursorMode === true;
    } catch {
      return false;
    }
  };
  const pointerOnPage = (): Point | null => {
    if (!pointer || !pasteAtCursor()) return null;
    const p = ctx.editor.call('screenToPage', pointer);
    return { x: p.x, y: p.y };
  };
  // The editor has the focus.
  const mayTake = () => {
    const active = doc.activeElement;
    if (!active || !container.contains(active)) return false;
    return options.isActive();
  };

  const onCopy = (event: ClipboardEvent, cut: boolean) => {
    if (!event.clipboardData || !mayTake()) return;
    if (cut && ctx.isReadonly()) return;
    try {
      const entries = entriesForSelection(ctx);
      if (entries === null) return;
      event.preventDefault();
      writeEntries(event.clipboardData, entries);
      if (cut && entries.html !== '') deleteSelection(ctx);
    } catch (error) {
      ctx.report(error);
    }
  };
  const onPaste = (event: ClipboardEvent) => {
    // The middle button's paste of the primary selection.
    if (middleReleased || !event.clipboardData || !mayTake() || ctx.isReadonly()) return;
    const data = event.clipboardData;
    if (shift) {
      const text = data.getData('text/plain');
      if (text.trim() === '') return;
      event.preventDefault();
      perform(ctx, [textAction(text)], pointerOnPage());
      return;
    }
    const actions = pasteActions(itemsFromDataTransfer(data));
    if (actions.length === 0) return;
    event.preventDefault();
    perform(ctx, actions, pointerOnPage());
  };
  const onCopyEvent = (event: ClipboardEvent) => onCopy(event, false);
  const onCutEvent = (event: ClipboardEvent) => onCopy(event, true);
  const onKey = (event: KeyboardEvent) => {
    shift = event.shiftKey;
  };
  const onBlur = () => {
    shift = false;
  };
  const onPointerMove = (event: PointerEvent) => {
    pointer = { x: event.clientX, y: event.clientY };
  };
  const onPointerUp = (event: PointerEvent) => {
    if (event.button !== 1) return;
    middleReleased = true;
    win.requestAnimationFrame(() => {
      middleReleased = false;
    });
  };

  // One signal takes every listener off again.
  const listening = new AbortController();
  const until = { signal: listening.signal };
  doc.addEventListener('copy', onCopyEvent, until);
  doc.addEventListener('cut', onCutEvent, until);
  doc.addEventListener('paste', onPaste, until);
  win.addEventListener('keydown', onKey, { ...until, capture: true });
  win.addEventListener('keyup', onKey, { ...until, capture: true });
  win.addEventListener('blur', onBlur, until);
  container.addEventListener('pointermove', onPointerMove, until);
  container.addEventListener('pointerup', onPointerUp, until);
  return {
    dispose() {
      listening.abort();
    },
  };
}

// --- the actions of the menus ------------------------------------------------

export async function copySelection(ctx: ClipboardPort, cut = false): Promise<void> {
  const entries = entriesForSelection(ctx);
  if (entries === null) return;
  try {
    await writeClipboard(ctx.canvas.ownerDocument, entries);
  } catch {
    ctx.copyFailed();
    return;
  }
  if (cut && entries.html !== '') deleteSelection(ctx);
}

export async function pasteFromClipboard(ctx: ClipboardPort): Promise<void> {
  const clipboard = ctx.canvas.ownerDocument.defaultView?.navigator.clipboard;
  let items: PasteItem[];
  try {
    if (!clipboard || typeof clipboard.read !== 'function') throw new Error('no clipboard read');
    items = await itemsFromClipboard(await clipboard.read());
  } catch {
    ctx.pasteFailed();
    return;
  }
  perform(ctx, pasteActions(items), null);
}
