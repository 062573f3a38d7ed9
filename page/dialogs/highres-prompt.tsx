// Offers to halve a screenshot taller than 1000 px. Every way out answers:
// Enter and "Scale down 2×" halve; Escape, the backdrop and "Keep original"
// keep.
import { useLayoutEffect, useRef } from 'preact/hooks';

import type { PageState, PendingQuestion } from '../state/page-state.js';
import { answerQuestion } from './dialog-api.js';
import { DialogFrame } from './dialog-frame.js';

export function HighResPrompt({ state }: { state: PageState }) {
  const question = state.pendingQuestion.value;
  return question ? <PromptBox state={state} question={question} /> : null;
}

function PromptBox({ state, question }: { state: PageState; question: PendingQuestion }) {
  const scale = useRef<HTMLButtonElement>(null);

  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      // A focused button answers through its own activation.
      if (event.key === 'Enter' && !(event.target instanceof HTMLButtonElement)) answerQuestion(state, 'halve');
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [state]);

  return (
    <DialogFrame name="High-res screenshot" upper initialFocus={scale} onDismiss={() => answerQuestion(state, 'keep')}>
      <h2 class="sa-about-title">High-res screenshot detected</h2>
      <p>
        This screenshot is{' '}
        <strong>
          {question.w} × {question.h}px
        </strong>
        .
      </p>
      <p>Do you want to scale dimensions down by a factor of 2?</p>
      <div class="sa-about-actions sa-about-actions--center">
        <button type="button" class="sa-button" onClick={() => answerQuestion(state, 'keep')}>
          Keep original
        </button>
        <button
          type="button"
          ref={scale}
          class="sa-button sa-button--primary"
          onClick={() => answerQuestion(state, 'halve')}
        >
          Scale down 2×
        </button>
      </div>
    </DialogFrame>
  );
}
