// A button of the interface: an icon (or a text), its accessible name equal
// to the tooltip it shows, and its shortcut next to that tooltip.
import type { ButtonHTMLAttributes, ComponentChildren } from 'preact';

import { Icon } from '../icon';
import { formatKbd } from '../keys/kbd';

export interface UiButtonProps {
  label: string;
  icon?: string;
  kbd?: string | undefined;
  onClick: (e: MouseEvent) => void;
  pressed?: boolean;
  disabled?: boolean;
  class?: string;
  // Where the tooltip shows; buttons at the bottom show it above.
  tooltip?: 'above' | 'below' | 'none';
  children?: ComponentChildren;
  extra?: ButtonHTMLAttributes<HTMLButtonElement> & { [data: `data-${string}`]: string };
}

export function UiButton({ label, icon, kbd, onClick, pressed, disabled, tooltip = 'below', children, extra, ...rest }: UiButtonProps) {
  const shortcut = kbd ? formatKbd(kbd) : '';
  return (
    <button
      type="button"
      class={`penvas-ui-button ${rest.class ?? ''}`}
      aria-label={label}
      aria-pressed={pressed}
      aria-keyshortcuts={shortcut || undefined}
      disabled={disabled}
      data-tooltip={tooltip === 'none' ? undefined : label}
      data-tooltip-kbd={shortcut || undefined}
      data-tooltip-side={tooltip}
      onClick={onClick}
      {...extra}
    >
      {icon && <Icon name={icon} />}
      {children}
    </button>
  );
}

// Arrow keys move the focus between the buttons of one group (a tool bar,
// a menu); Home and End go to its ends.
export function moveFocusWithArrows(e: KeyboardEvent, vertical = false): void {
  const keys = vertical ? ['ArrowUp', 'ArrowDown'] : ['ArrowLeft', 'ArrowRight'];
  if (![...keys, 'Home', 'End'].includes(e.key)) return;
  const group = e.currentTarget as HTMLElement;
  const buttons = [...group.querySelectorAll<HTMLElement>(':scope button:not([disabled]), :scope [role="menuitem"]:not([aria-disabled="true"])')].filter(
    (b, i, all) => all.indexOf(b) === i && b.closest('[data-focus-group]') === group,
  );
  if (buttons.length === 0) return;
  const at = buttons.indexOf(document.activeElement as HTMLElement);
  let next = at;
  if (e.key === 'Home') next = 0;
  else if (e.key === 'End') next = buttons.length - 1;
  else next = (at + (e.key === keys[0] ? -1 : 1) + buttons.length) % buttons.length;
  buttons[next]?.focus();
  e.preventDefault();
  e.stopPropagation();
}
