// The page's state: one instance, created at start and owned by the page
// root. Only the four settings outlive the page (see settings/storage.ts).
import { signal, type Signal } from '@preact/signals';

import type { PenvasEditor } from '../../editor/web/index.js';
import type { ExportFormat } from '../settings/export-format.js';
import type { KeyValueStore, Settings } from '../settings/storage.js';

export interface Dimensions {
  readonly w: number;
  readonly h: number;
}

export interface PageBox {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export type HalveAnswer = 'halve' | 'keep';

// The high-resolution prompt's subject and how to deliver its answer.
export interface PendingQuestion {
  readonly w: number;
  readonly h: number;
  readonly resolve: (answer: HalveAnswer) => void;
}

export interface Toast {
  readonly text: string;
  // Changes with every toast so a repeated text still replays its entry.
  readonly serial: number;
}

// The live editor as the page holds it.
export type EditorHandle = PenvasEditor;

export interface PageState {
  readonly desktop: boolean;
  readonly store: KeyValueStore | null;

  readonly editor: Signal<EditorHandle | null>;
  readonly editorMounted: Signal<boolean>;
  readonly autoCaptureDone: Signal<boolean>;
  readonly dimensions: Signal<Dimensions | null>;
  readonly status: Signal<string | null>;
  readonly pendingQuestion: Signal<PendingQuestion | null>;

  readonly editing: Signal<boolean>;
  readonly previewSnapshot: Signal<unknown>;
  readonly previewPageId: Signal<string | null>;
  readonly previewBounds: Signal<PageBox | null>;
  readonly previewDark: Signal<boolean>;

  readonly format: Signal<ExportFormat>;
  readonly configPath: Signal<string>;
  readonly outputFolder: Signal<string>;
  readonly imgSrcPrefix: Signal<string>;
  readonly configAutoLoadDone: Signal<boolean>;

  readonly settingsOpen: Signal<boolean>;
  readonly aboutOpen: Signal<boolean>;
  readonly toast: Signal<Toast | null>;
  readonly savedDialog: Signal<{ readonly filename: string } | null>;
  readonly copiedKey: Signal<string | null>;

  readonly updateVersion: Signal<string | null>;
  readonly updateDismissed: Signal<boolean>;

  // Timers owned by the page; disposePageState cancels them.
  readonly timers: { toast?: ReturnType<typeof setTimeout>; copied?: ReturnType<typeof setTimeout> };
}

export function createPageState(desktop: boolean, store: KeyValueStore | null, settings: Settings): PageState {
  return {
    desktop,
    store,
    editor: signal<EditorHandle | null>(null),
    editorMounted: signal(false),
    autoCaptureDone: signal(false),
    dimensions: signal<Dimensions | null>(null),
    status: signal<string | null>(null),
    pendingQuestion: signal<PendingQuestion | null>(null),
    editing: signal(true),
    previewSnapshot: signal<unknown>(null),
    previewPageId: signal<string | null>(null),
    previewBounds: signal<PageBox | null>(null),
    previewDark: signal(false),
    format: signal(settings.format),
    configPath: signal(settings.configFile),
    outputFolder: signal(settings.outputFolder),
    imgSrcPrefix: signal(settings.imgSrcPrefix),
    configAutoLoadDone: signal(false),
    settingsOpen: signal(false),
    aboutOpen: signal(false),
    toast: signal<Toast | null>(null),
    savedDialog: signal<{ readonly filename: string } | null>(null),
    copiedKey: signal<string | null>(null),
    updateVersion: signal<string | null>(null),
    updateDismissed: signal(false),
    timers: {},
  };
}

// Cancels what the page started; called when the page goes away.
export function disposePageState(state: PageState): void {
  clearTimeout(state.timers.toast);
  clearTimeout(state.timers.copied);
  delete state.timers.toast;
  delete state.timers.copied;
}

// Save only when the shell can write into a folder that is actually named.
export function primaryLabel(state: PageState): string {
  const verb = state.desktop && state.outputFolder.value.trim() !== '' ? 'Save' : 'Download';
  return `${verb} ${state.format.value.toUpperCase()}`;
}
