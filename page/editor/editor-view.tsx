// The editor in the canvas area: loads the core, creates the editor (from
// the preview snapshot when coming back from preview mode), mounts it and
// runs the mount handler; leaving edit mode disposes all of it.
import { useEffect, useRef, useState } from 'preact/hooks';

import { createBrowserHost, mountEditor, installFontFaces, DomTextMeasurer, type MountOptions, type PenvasEditor, type Snapshot } from '../../editor/web/index.js';
import { howThePageStarted, reportReload } from '../recovery/recovery-copy.js';
import type { PageState } from '../state/page-state.js';
import type { RecordedFrame } from '../test-hooks.js';
import { loadCore } from './load-core.js';
import { EDITOR_OPTIONS, editorUiOptions } from './editor-options.js';
import { onEditorMount } from './mount-handler.js';

// Set by tools/build-page.mjs; test builds keep the canvas's frame timings
// for measurements.
declare const __MARKLEAF_TEST_HOOKS__: boolean;

function frameRecorder(): MountOptions {
  if (!__MARKLEAF_TEST_HOOKS__) return {};
  const frames: RecordedFrame[] = [];
  window.__markleafFrames = frames;
  return {
    onFrame: (info) => {
      const before = performance.now();
      void document.body.offsetHeight;
      frames.push({ ...info, layoutMs: performance.now() - before });
      if (frames.length > 5000) frames.splice(0, 1000);
    },
  };
}

export function EditorView({ state }: { state: PageState }) {
  const host = useRef<HTMLDivElement>(null);
  // After a crash the editor is built again from the drawing as it was
  // before the error; each rebuild is one generation.
  const [generation, setGeneration] = useState(0);
  const recovered = useRef<Snapshot | null>(null);

  useEffect(() => {
    let cancelled = false;
    let editor: PenvasEditor | null = null;
    let mounted: { dispose(): void } | null = null;
    let measurer: DomTextMeasurer | null = null;

    void (async () => {
      try {
        // Texts are measured with their own faces from the first shape on.
        const [core, , start] = await Promise.all([loadCore(), installFontFaces(), howThePageStarted()]);
        if (cancelled || !host.current) return;
        const textMeasurer = new DomTextMeasurer(document);
        measurer = textMeasurer;
        // A page reloaded after its renderer died gets the drawing back once,
        // in its first editor.
        const afterCrash = start.reloaded && !state.editorMounted.peek() ? start : null;
        const restoring = afterCrash?.copy?.snapshot ?? null;
        const snapshot = recovered.current ?? (state.previewSnapshot.value as Snapshot | null) ?? restoring;
        recovered.current = null;
        const create = (from: Snapshot | null) =>
          core.createEditor(createBrowserHost(textMeasurer), {
            customDisplayValues: EDITOR_OPTIONS.customDisplayValues,
            ...(from ? { snapshot: from } : {}),
          });
        let restored = restoring !== null;
        try {
          editor = create(snapshot);
        } catch (error) {
          if (snapshot !== restoring) throw error;
          console.error('[markleaf] the drawing could not be restored', error);
          restored = false;
          editor = create(null);
        }
        const live = editor;
        const reload = () => {
          try {
            recovered.current = live.getSnapshot();
          } catch (error) {
            console.error('[markleaf] the drawing could not be kept', error);
          }
          state.status.value = null;
          setGeneration((n) => n + 1);
        };
        mounted = mountEditor(host.current, editor, { ...frameRecorder(), ui: editorUiOptions(state, reload) });
        if (afterCrash) reportReload(state, afterCrash, restored);
        onEditorMount(state, editor);
      } catch (error) {
        console.error('[markleaf] the editor could not start', error);
        state.status.value = 'The editor could not start.';
      }
    })();

    return () => {
      cancelled = true;
      mounted?.dispose();
      // Preview hands the handle to an editor of its own before this one
      // goes; a handle still naming this one would leave Save and Copy
      // talking to a disposed editor.
      if (editor && state.editor.peek() === editor) state.editor.value = null;
      editor?.dispose();
      measurer?.dispose();
    };
  }, [state, generation]);

  return <div class="sa-editor" ref={host} style={{ position: 'absolute', inset: 0 }} />;
}
