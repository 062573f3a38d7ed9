// The canvas area in preview mode: the still image, letterboxed. A drawing
// that cannot be rendered leaves the area empty; "Edit drawing" still works.
import { useEffect, useRef, useState } from 'preact/hooks';

import type { PageState } from '../state/page-state.js';
import { renderStillImage } from './still-image.js';

type Phase = 'rendering' | 'shown' | 'failed';

export function PreviewView({ state }: { state: PageState }) {
  const host = useRef<HTMLDivElement>(null);
  const [phase, setPhase] = useState<Phase>('rendering');

  useEffect(() => {
    const editor = state.editor.peek();
    const bounds = state.previewBounds.peek();
    if (!editor || !bounds || state.previewSnapshot.peek() === null) return undefined;
    let ended = false;
    let shown: HTMLCanvasElement | null = null;
    const { width, height } = window.screen;
    const screen = { width, height, devicePixelRatio: window.devicePixelRatio };
    renderStillImage(editor, bounds, state.previewDark.peek(), screen).then(
      (canvas) => {
        if (ended || !host.current) return;
        canvas.className = 'sa-preview';
        canvas.setAttribute('role', 'img');
        canvas.setAttribute('aria-label', 'Preview of the annotated screenshot');
        host.current.appendChild(canvas);
        shown = canvas;
        setPhase('shown');
      },
      (error: unknown) => {
        // Also the way out when "Edit drawing" disposed the editor mid-render.
        if (ended) return;
        console.error('[markleaf] the preview could not be drawn', error);
        setPhase('failed');
      },
    );
    return () => {
      ended = true;
      if (shown) {
        shown.remove();
        // Gives the pixels back now rather than whenever the canvas is collected.
        shown.width = 0;
        shown.height = 0;
      }
    };
  }, [state]);

  return <div ref={host} class="sa-preview-area" data-phase={phase} style={{ position: 'absolute', inset: 0 }} />;
}
