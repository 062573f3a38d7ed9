// The presentation every modal dialog shares: a tinted backdrop over the
// whole window and a box on it. Each open dialog listens for Escape on its
// own, so one Escape closes all open dialogs; the key is not stopped, the
// editor still sees it. Listeners and focus are set up as the dialog is
// drawn, so a key pressed right after it opens already counts. Tab stays
// inside the top dialog, and closing gives the focus back.
import type { ComponentChildren, RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

import { focusCanvas } from '../canvas-area.js';

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

// Dialogs are drawn in stacking order: the last one open is on top.
function isTopDialog(box: HTMLElement): boolean {
  const open = document.querySelectorAll('[role="dialog"]');
  return open[open.length - 1] === box;
}

// Tab and Shift+Tab go round the dialog's own controls, never to the page
// behind it.
function keepTabInside(box: HTMLElement, event: KeyboardEvent): void {
  const items = Array.from(box.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((el) => el.getClientRects().length > 0);
  event.preventDefault();
  if (items.length === 0) {
    box.focus();
    return;
  }
  const at = items.indexOf(document.activeElement as HTMLElement);
  const next = event.shiftKey ? (at <= 0 ? items.length - 1 : at - 1) : at < 0 || at === items.length - 1 ? 0 : at + 1;
  items[next]!.focus();
}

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
      else if (event.key === 'Tab' && box.current && isTopDialog(box.current)) keepTabInside(box.current, event);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  useLayoutEffect(() => {
    const previous = document.activeElement;
    (props.initialFocus?.current ?? box.current)?.focus();
    return () => {
      // Back to what opened the dialog; with nothing in particular (the
      // page body, or an import that asked), the canvas takes the keys.
      if (previous instanceof HTMLElement && previous !== document.body && previous.isConnected) previous.focus();
      else setTimeout(() => focusCanvas(), 0);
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
