// The canvas area in preview mode: the still image, letterboxed. A drawing
// that cannot be rendered leaves the area empty; "Edit drawing" still works.
import { useEffect, useState } from 'preact/hooks';

import type { PageState } from '../state/page-state.js';
import { renderStillImage } from './still-image.js';

type Phase = 'rendering' | 'shown' | 'failed';

export function PreviewView({ state }: { state: PageState }) {
  const [url, setUrl] = useState<string | null>(null);
  const [phase, setPhase] = useState<Phase>('rendering');

  useEffect(() => {
    const editor = state.editor.peek();
    const bounds = state.previewBounds.peek();
    if (!editor || !bounds || state.previewSnapshot.peek() === null) return undefined;
    let ended = false;
    let made: string | null = null;
    renderStillImage(editor, bounds, state.previewDark.peek()).then(
      (blob) => {
        if (ended) return;
        made = URL.createObjectURL(blob);
        setUrl(made);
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
      if (made) URL.revokeObjectURL(made);
    };
  }, [state]);

  return (
    <div class="sa-preview-area" data-phase={phase} style={{ position: 'absolute', inset: 0 }}>
      {url && (
        <img class="sa-preview" src={url} alt="Preview of the annotated screenshot" onLoad={() => setPhase('shown')} />
      )}
    </div>
  );
}
