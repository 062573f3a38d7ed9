// The editor's interface, laid over the canvas: menu zone and helper
// buttons at the top start, a slot for the style panel at the top end, the
// navigation panel and the tool bar at the bottom, toasts and the crash
// notice over everything. It follows the editor through its announcements
// and asks the core nothing while the editor sits idle.
import { render } from 'preact';
import { useRef } from 'preact/hooks';

import type { PenvasEditor } from '../host/core';
import type { JsonObject, StoreChange } from '../host/types';
import { isTypingEvent } from './keys/kbd';
import { attachShortcuts, type Shortcut } from './keys/shortcuts';
import { attachClipboard } from '../clipboard/clipboard';
import { clipboardPort } from './clipboard_port';
import type { UiContext } from './context';
import { MenuZone, HelperButtons, NavigationPanel, standardMainMenu, standardQuickActions } from './components/panels';
import type { MenuGroup } from './components/menu';
import { CrashNotice, ToastList } from './components/notices';
import { createTranslator, type MessageTable } from './messages/messages';
import { ACTIONS, availableTools, runItem, TOOLS, type UiItem } from './tables';
import { Toasts } from './toasts';
import { Toolbar, useWidth } from './toolbar/toolbar';
import { installIconSprite } from './icon';
import { installUiCss } from './ui_css';
import { UiState } from './ui_state';

export interface UiOverrides {
  // The main menu's groups, given the standard ones.
  mainMenu?: (standard: MenuGroup[]) => MenuGroup[];
  // The quick actions, given the standard ones.
  quickActions?: (standard: UiItem[]) => UiItem[];
}

export interface UiOptions {
  // A language's texts, laid over the built-in English ones.
  messages?: MessageTable;
  overrides?: UiOverrides;
  // Offered on the crash notice: rebuild the editor from the drawing as it
  // was before the error.
  onCrashReload?: () => void;
}

export interface MountedUi {
  readonly ctx: UiContext;
  // After a frame was drawn: the zoom it showed and how many shapes were in view.
  frameDrawn(zoom: number, visibleShapes: number): void;
  dispose(): void;
}

function UiRoot({ ctx, options }: { ctx: UiContext; options: UiOptions }) {
  const root = useRef<HTMLDivElement>(null);
  const width = useWidth(() => root.current);
  const mainMenu = options.overrides?.mainMenu?.(standardMainMenu()) ?? standardMainMenu();
  const quickActions = options.overrides?.quickActions?.(standardQuickActions()) ?? standardQuickActions();
  return (
    <div class="penvas-ui-layout" ref={root} data-readonly={ctx.state.readonly.value ? '' : undefined}>
      <div class="penvas-ui-top">
        <div class="penvas-ui-top-start">
          <MenuZone ctx={ctx} mainMenu={mainMenu} quickActions={quickActions} />
          <HelperButtons ctx={ctx} />
        </div>
        <div class="penvas-ui-top-end" data-slot="style-panel" />
      </div>
      <div class="penvas-ui-bottom">
        <NavigationPanel ctx={ctx} />
        <Toolbar ctx={ctx} width={width} />
      </div>
      <ToastList ctx={ctx} />
      <CrashNotice ctx={ctx} onReload={options.onCrashReload} />
    </div>
  );
}

// Keys: every tool and action with a shortcut, and 1…9, 0 for the inline
// tool-bar buttons.
function shortcuts(ctx: UiContext): Shortcut[] {
  const list: Shortcut[] = [];
  for (const item of [...TOOLS, ...ACTIONS]) {
    if (!item.kbd || item.clipboardEvent) continue;
    list.push({
      kbd: item.kbd,
      run: () => {
        if ('toolId' in item && !availableTools(ctx).includes(item as (typeof TOOLS)[number])) return false;
        return runItem(ctx, item, 'kbd');
      },
    });
  }
  ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'].forEach((digit, i) => {
    list.push({
      kbd: digit,
      run: () => {
        const id = ctx.state.inlineToolIds.peek()[i];
        const item = TOOLS.find((tool) => tool.id === id);
        return item ? runItem(ctx, item, 'kbd') : false;
      },
    });
  });
  return list;
}

export function mountUi(
  container: HTMLElement,
  canvas: HTMLElement,
  editor: PenvasEditor,
  dispatch: (event: JsonObject) => void,
  options: UiOptions = {},
): MountedUi {
  const doc = container.ownerDocument;
  installUiCss(doc);
  installIconSprite(doc);
  const state = new UiState();
  const toasts = new Toasts();
  const t = createTranslator(options.messages);
  const ctx: UiContext = {
    editor,
    state,
    t,
    toasts,
    canvas,
    dispatch,
    report: (error) => {
      console.warn('[penvas] the command failed', error);
      toasts.add({
        severity: 'error',
        title: t('ui.unknown-error'),
        ...(error instanceof Error ? { description: error.message } : {}),
      });
    },
  };
  state.load(editor);

  let countQueued = false;
  const recount = () => {
    countQueued = false;
    if (state.crashed.peek() !== null) return;
    try {
      state.hasShapes.value = editor.getCurrentPageShapeIds().length > 0;
    } catch (error) {
      console.warn('[penvas] could not count the shapes', error);
    }
  };
  const stops = [
    editor.subscribe((change: StoreChange) => {
      if (state.takeChange(change) && !countQueued) {
        countQueued = true;
        queueMicrotask(recount);
      }
    }),
    editor.on('tool', (payload) => {
      const id = (payload as { id?: unknown } | null)?.id;
      if (typeof id === 'string') state.toolId.value = id;
    }),
    editor.on('history', (payload) => {
      const p = payload as { canUndo?: boolean; canRedo?: boolean };
      state.canUndo.value = p.canUndo === true;
      state.canRedo.value = p.canRedo === true;
    }),
    editor.on('crash', (payload) => {
      const message = (payload as { error?: unknown } | null)?.error;
      state.crashed.value = typeof message === 'string' ? message : 'crashed';
      state.openMenu.value = null;
    }),
    editor.on('max-shapes', (payload) => {
      const p = payload as { name?: string; count?: number };
      toasts.add({
        id: 'max-shapes',
        severity: 'warning',
        title: t('toast.error.max-shapes.title'),
        description: t('toast.error.max-shapes.description', { pageName: p.name ?? '', limit: p.count ?? 4000 }),
      });
    }),
  ];

  // The user may turn shortcuts off; preferences announce no change, so the
  // setting is read when a key comes.
  const shortcutsEnabled = () => {
    try {
      return editor.getUserPreferences().areKeyboardShortcutsEnabled !== false;
    } catch {
      return true;
    }
  };
  const isIdle = () => state.crashed.peek() === null && state.openMenu.peek() === null && state.editingId.peek() === null;
  const detachShortcuts = attachShortcuts(container, canvas, shortcuts(ctx), {
    isActive: () => isIdle() && shortcutsEnabled(),
    dispatch,
  });
  // Copy and paste belong to the fields while one of them has the focus.
  const focusInField = () => {
    const active = doc.activeElement;
    return active !== null && isTypingEvent({ target: active, isComposing: false, keyCode: 0 });
  };
  const clipboard = attachClipboard(clipboardPort(ctx), container, { isActive: () => !focusInField() && isIdle() });

  const root = doc.createElement('div');
  root.className = 'penvas-ui';
  // Ahead of the canvas in the tab order: the canvas keeps Tab for moving
  // between shapes, so the interface must be reachable before it.
  container.insertBefore(root, container.firstChild);
  render(<UiRoot ctx={ctx} options={options} />, root);

  return {
    ctx,
    frameDrawn(zoom, visibleShapes) {
      if (zoom !== state.zoom.peek()) state.zoom.value = zoom;
      const offscreen = state.hasShapes.peek() && visibleShapes === 0;
      if (offscreen !== state.contentOffscreen.peek()) state.contentOffscreen.value = offscreen;
    },
    dispose() {
      detachShortcuts();
      clipboard.dispose();
      for (const stop of stops) stop();
      toasts.clear();
      render(null, root);
      root.remove();
    },
  };
}
