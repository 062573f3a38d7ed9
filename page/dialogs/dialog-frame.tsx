// The presentation every modal dialog shares: a tinted backdrop over the
// whole window and a box on it. Each open dialog listens for Escape on its
// own, so one Escape closes all open dialogs; the key is not stopped, the
// editor still sees it. Listeners and focus are set up as the dialog is
// drawn, so a key pressed right after it opens already counts.
import type { ComponentChildren, RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

export interface DialogFrameProps {
  // The accessible name the dialog is announced with.
  name: string;
  // Escape, a click on the backdrop and the close button.
  onDismiss: () => void;
  // Box near the top of the window instead of centred.
  upper?: boolean;
  closeButton?: boolean;
  // Focused when the dialog opens; the box itself otherwise.
  initialFocus?: RefObject<HTMLElement | null>;
  children: ComponentChildren;
}

export function DialogFrame(props: DialogFrameProps) {
  const box = useRef<HTMLDivElement>(null);
  const dismiss = useRef(props.onDismiss);
  dismiss.current = props.onDismiss;
  // A press that starts inside the box and is released over the backdrop
  // (selecting text in a field, say) must not close the dialog.
  const pressedOnBackdrop = useRef(false);

  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') dismiss.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  useLayoutEffect(() => {
    const previous = document.activeElement;
    (props.initialFocus?.current ?? box.current)?.focus();
    return () => {
      if (previous instanceof HTMLElement && previous.isConnected) previous.focus();
    };
  }, []);

  return (
    <div
      class={props.upper ? 'sa-about-backdrop sa-about-backdrop--upper' : 'sa-about-backdrop'}
      onPointerDown={(event) => {
        pressedOnBackdrop.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget && pressedOnBackdrop.current) dismiss.current();
        pressedOnBackdrop.current = false;
      }}
    >
      <div
        ref={box}
        class="sa-about-dialog"
        role="dialog"
        aria-modal="true"
        aria-label={props.name}
        tabIndex={-1}
        onClick={(event) => event.stopPropagation()}
      >
        {props.closeButton && (
          <button type="button" class="sa-about-close" aria-label="Close" onClick={() => dismiss.current()}>
            ×
          </button>
        )}
        {props.children}
      </div>
    </div>
  );
}
