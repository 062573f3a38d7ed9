// Mounts a penvas editor into an element: its canvas, and over it the
// editor's interface (tool bar, menus, shortcuts, toasts, the clipboard) and
// the style panel. Each part is optional to the others: the canvas works on
// when the interface or the panel cannot start.
import type { PenvasEditor } from './host/core';
import { mountCanvas, type FrameInfo } from './canvas/mount';
import { mountUi, type MountedUi, type UiOptions } from './ui/mount_ui';
import { mountStylePanel, type MountedStylePanel } from './ui/style_panel';

export interface MountOptions {
  // Draw for a dark background; by default the user's colour scheme decides.
  darkMode?: boolean;
  // Called after each frame that changed what is on screen (measurements).
  onFrame?: (info: FrameInfo) => void;
  // The editor's own interface (tool bar, menus, shortcuts, toasts) over
  // the canvas; false leaves the bare canvas.
  ui?: UiOptions | false;
}

export interface MountedEditor {
  dispose(): void;
  // Draws now instead of at the next animation frame.
  flush(): void;
  readonly element: HTMLElement;
  // The interface over the canvas, when it was asked for and could start.
  readonly ui: MountedUi | null;
}

export function mountEditor(container: HTMLElement, editor: PenvasEditor, options: MountOptions = {}): MountedEditor {
  const doc = container.ownerDocument;
  let ui: MountedUi | null = null;
  const canvas = mountCanvas(container, editor, {
    darkMode: options.darkMode,
    onFrame: (info) => {
      ui?.frameDrawn(info.zoom, info.mountedShapes);
      options.onFrame?.(info);
    },
  });
  const element = canvas.element;

  if (options.ui !== false) {
    try {
      ui = mountUi(container, element, editor, canvas.dispatch, options.ui ?? {});
    } catch (error) {
      console.warn('[penvas] the editor interface could not start', error);
    }
  }

  // --- style panel, over the canvas at the top right -----------------------
  // Before the canvas in the tab order: inside the canvas, Tab moves the
  // selection from shape to shape.
  // It goes into the interface's slot when there is one, so the two never
  // overlap; on its own it sits in the corner.
  const stylePanelHost = doc.createElement('div');
  stylePanelHost.className = 'penvas-style-panel-host';
  const slot = container.querySelector<HTMLElement>('[data-slot="style-panel"]');
  if (slot) {
    slot.appendChild(stylePanelHost);
  } else {
    stylePanelHost.style.cssText = 'position:absolute;top:8px;right:8px;z-index:3;pointer-events:none;';
    container.insertBefore(stylePanelHost, element);
  }
  // The canvas works on without its panel.
  let stylePanel: MountedStylePanel | null = null;
  try {
    stylePanel = mountStylePanel(stylePanelHost, editor);
  } catch (error) {
    console.warn('[penvas] the style panel could not start', error);
  }

  let disposed = false;
  return {
    element,
    ui,
    flush: () => canvas.flush(),
    dispose() {
      if (disposed) return;
      disposed = true;
      ui?.dispose();
      stylePanel?.dispose();
      stylePanelHost.remove();
      canvas.dispose();
    },
  };
}
