// Menus: a trigger button and a popover list of menu groups, with submenus
// to the side. One menu is open at a time (the interface state knows
// which); a press outside, Escape or choosing an item closes it.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

import type { UiContext } from '../context';
import { Icon } from '../icon';
import { formatKbd } from '../keys/kbd';
import { runItem, type UiItem } from '../tables';
import { moveFocusWithArrows, UiButton } from './ui_button';

export type MenuNode = { kind: 'item'; item: UiItem } | { kind: 'submenu'; id: string; label: string; groups: MenuGroup[] };

export interface MenuGroup {
  id: string;
  items: MenuNode[];
}

export const itemNode = (item: UiItem): MenuNode => ({ kind: 'item', item });

// Groups without anything to offer (read-only mode hides what it forbids)
// are left out, as are submenus that end up empty.
export function visibleGroups(ctx: UiContext, groups: readonly MenuGroup[]): MenuGroup[] {
  const keep = (node: MenuNode): MenuNode | null => {
    if (node.kind === 'item') return ctx.state.readonly.value && !node.item.readonlyOk ? null : node;
    const inner = visibleGroups(ctx, node.groups);
    return inner.length > 0 ? { ...node, groups: inner } : null;
  };
  return groups
    .map((group) => ({ ...group, items: group.items.map(keep).filter((n): n is MenuNode => n !== null) }))
    .filter((group) => group.items.length > 0);
}

function MenuItem({ ctx, item, onDone }: { ctx: UiContext; item: UiItem; onDone: () => void }) {
  const label = ctx.t(item.label);
  const enabled = !item.isAvailable || item.isAvailable(ctx);
  const checked = item.checked?.(ctx);
  return (
    <button
      type="button"
      role={checked === undefined ? 'menuitem' : 'menuitemcheckbox'}
      class="penvas-ui-menu-item"
      aria-label={label}
      aria-checked={checked}
      aria-disabled={!enabled}
      data-item-id={item.id}
      onClick={() => {
        if (!enabled) return;
        onDone();
        runItem(ctx, item, 'menu');
        // The menu is gone; the keyboard goes back to the drawing.
        ctx.canvas.focus({ preventScroll: true });
      }}
    >
      <span class="penvas-ui-menu-check">{checked && <Icon name="check" size={14} />}</span>
      <span class="penvas-ui-menu-label">{label}</span>
      {item.kbd && <kbd class="penvas-ui-menu-kbd">{formatKbd(item.kbd)}</kbd>}
    </button>
  );
}

function Submenu({ ctx, node, onDone }: { ctx: UiContext; node: Extract<MenuNode, { kind: 'submenu' }>; onDone: () => void }) {
  const [open, setOpen] = useState(false);
  const trigger = useRef<HTMLButtonElement>(null);
  const label = ctx.t(node.label);
  return (
    <div class="penvas-ui-submenu" onMouseEnter={() => setOpen(true)} onMouseLeave={() => setOpen(false)}>
      <button
        ref={trigger}
        type="button"
        role="menuitem"
        class="penvas-ui-menu-item"
        aria-label={label}
        aria-haspopup="menu"
        aria-expanded={open}
        data-item-id={node.id}
        onClick={() => setOpen(true)}
        onKeyDown={(e) => {
          if (e.key === 'ArrowRight' || e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
            e.stopPropagation();
            setOpen(true);
            requestAnimationFrame(() =>
              trigger.current?.parentElement?.querySelector<HTMLElement>('.penvas-ui-menu .penvas-ui-menu-item')?.focus(),
            );
          }
        }}
      >
        <span class="penvas-ui-menu-check" />
        <span class="penvas-ui-menu-label">{label}</span>
        <Icon name="chevron-right" size={14} />
      </button>
      {open && (
        <MenuList
          ctx={ctx}
          label={label}
          groups={node.groups}
          onDone={onDone}
          class="penvas-ui-menu--side"
          onBack={() => {
            setOpen(false);
            trigger.current?.focus();
          }}
        />
      )}
    </div>
  );
}

export function MenuList(props: {
  ctx: UiContext;
  label: string;
  groups: readonly MenuGroup[];
  onDone: () => void;
  onBack?: () => void;
  class?: string;
}) {
  const { ctx, groups, onDone, onBack } = props;
  return (
    <div
      role="menu"
      aria-label={props.label}
      class={`penvas-ui-menu ${props.class ?? ''}`}
      data-focus-group
      onKeyDown={(e) => {
        if (e.key === 'ArrowLeft' && onBack) {
          e.preventDefault();
          e.stopPropagation();
          onBack();
          return;
        }
        moveFocusWithArrows(e, true);
      }}
    >
      {groups.map((group, i) => (
        <div role="group" class="penvas-ui-menu-group" key={group.id} data-group-id={group.id}>
          {i > 0 && <div role="separator" class="penvas-ui-menu-separator" />}
          {group.items.map((node) =>
            node.kind === 'item' ? (
              <MenuItem key={node.item.id} ctx={ctx} item={node.item} onDone={onDone} />
            ) : (
              <Submenu key={node.id} ctx={ctx} node={node} onDone={onDone} />
            ),
          )}
        </div>
      ))}
    </div>
  );
}

// A button that opens a popover; `id` names it in the interface state.
export function Popover(props: {
  ctx: UiContext;
  id: string;
  label: string;
  icon?: string;
  kbd?: string;
  tooltip?: 'above' | 'below';
  class?: string;
  buttonClass?: string;
  buttonChildren?: ComponentChildren;
  onDoubleClick?: () => void;
  children: (close: () => void) => ComponentChildren;
}) {
  const { ctx, id } = props;
  const open = ctx.state.openMenu.value === id;
  const root = useRef<HTMLDivElement>(null);
  const close = (refocus = false) => {
    if (ctx.state.openMenu.peek() === id) ctx.state.openMenu.value = null;
    if (refocus) root.current?.querySelector<HTMLElement>(':scope > button')?.focus();
  };

  useEffect(() => {
    if (!open) return;
    const doc = root.current?.ownerDocument ?? document;
    const onDown = (e: PointerEvent) => {
      if (!root.current?.contains(e.target as Node)) close();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        close(true);
      }
    };
    doc.addEventListener('pointerdown', onDown, true);
    doc.addEventListener('keydown', onKey, true);
    // The first entry takes the focus, so the keyboard can go on from there.
    requestAnimationFrame(() => root.current?.querySelector<HTMLElement>('.penvas-ui-popover [role="menuitem"], .penvas-ui-popover button')?.focus());
    return () => {
      doc.removeEventListener('pointerdown', onDown, true);
      doc.removeEventListener('keydown', onKey, true);
    };
  }, [open]);

  return (
    <div class={`penvas-ui-popover-root ${props.class ?? ''}`} ref={root}>
      <UiButton
        label={props.label}
        {...(props.icon ? { icon: props.icon } : {})}
        kbd={props.kbd}
        class={props.buttonClass ?? ''}
        tooltip={open ? 'none' : (props.tooltip ?? 'below')}
        extra={{
          'aria-haspopup': 'menu',
          'aria-expanded': open,
          ...(props.onDoubleClick ? { onDblClick: props.onDoubleClick } : {}),
        }}
        onClick={() => (ctx.state.openMenu.value = open ? null : id)}
      >
        {props.buttonChildren}
      </UiButton>
      {open && <div class="penvas-ui-popover">{props.children(() => close(false))}</div>}
    </div>
  );
}
