// What every part of the interface works with: the editor, the interface's
// state, its texts and toasts, and the canvas element it sits over.
import type { PenvasEditor } from '../host/core';
import type { JsonObject } from '../host/types';
import type { Translate } from './messages/messages';
import type { Toasts } from './toasts';
import type { UiState } from './ui_state';

export interface UiContext {
  readonly editor: PenvasEditor;
  readonly state: UiState;
  readonly t: Translate;
  readonly toasts: Toasts;
  readonly canvas: HTMLElement;
  // Hands an input record to the core as the canvas does.
  readonly dispatch: (event: JsonObject) => void;
  // Whatever went wrong is told to the user and the console; the
  // interface itself goes on.
  readonly report: (error: unknown) => void;
}

// Where an item was chosen from; some items behave differently per place.
export type UiSource = 'toolbar' | 'menu' | 'quick-actions' | 'kbd' | 'helper-buttons' | 'zoom-menu' | 'navigation';
