// What the style panel shows, read from the core in a handful of calls
// whenever the selection, the styles or the tool change (never per frame).
import type { PenvasEditor } from '../../host/core';
import { IDLE_SELECT_STYLES, STYLELESS_TOOLS } from './sections';

export interface SharedValue {
  type: 'shared' | 'mixed';
  value?: string;
}

export interface SharedOpacityValue {
  type: 'shared' | 'mixed';
  value?: number;
}

export interface PanelState {
  // Shown, but nothing can be chosen (tools that draw without styles).
  disabled: boolean;
  // By style id; a style that is absent has no section.
  styles: Record<string, SharedValue>;
  opacity: SharedOpacityValue;
  dark: boolean;
}

export function readPanelState(editor: PenvasEditor, toolId: string): PanelState {
  const disabled = STYLELESS_TOOLS.has(toolId);
  const dark = editor.call('isDarkMode');
  const opacity = editor.call('getSharedOpacity');
  let styles: Record<string, SharedValue> = editor.call('getSharedStyles');
  const idleSelect = toolId === 'select' && editor.call('getSelectedShapeIds').length === 0;
  if (disabled || idleSelect) {
    // Nothing selected to describe: what the next shapes will look like.
    styles = {};
    for (const style of IDLE_SELECT_STYLES) {
      styles[style] = { type: 'shared', value: editor.getStyleForNextShape(style) };
    }
  }
  return { disabled, styles, opacity, dark };
}
