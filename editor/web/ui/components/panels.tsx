// The menu zone at the top start (main menu and quick actions), the helper
// buttons under it, and the navigation panel with the zoom menu.
import type { UiContext } from '../context';
import { action, runItem, type UiItem } from '../tables';
import { itemNode, MenuList, Popover, visibleGroups, type MenuGroup } from './menu';
import { moveFocusWithArrows, UiButton } from './ui_button';

// The standard main menu; a host may put groups of its own around it.
export function standardMainMenu(): MenuGroup[] {
  const items = (...ids: string[]) => ids.map((id) => itemNode(action(id)));
  return [
    {
      id: 'basic',
      items: [
        {
          kind: 'submenu',
          id: 'edit',
          label: 'menu.edit',
          groups: [
            { id: 'undo', items: items('undo', 'redo') },
            { id: 'clipboard', items: items('cut', 'copy', 'paste', 'duplicate', 'delete') },
            { id: 'lock', items: items('toggle-lock') },
            { id: 'select', items: items('select-all', 'select-none') },
          ],
        },
        {
          kind: 'submenu',
          id: 'view',
          label: 'menu.view',
          groups: [{ id: 'zoom', items: items('zoom-in', 'zoom-out', 'zoom-to-100', 'zoom-to-fit', 'zoom-to-selection') }],
        },
        {
          kind: 'submenu',
          id: 'export',
          label: 'menu.export',
          groups: [{ id: 'export', items: items('export-as-svg', 'export-as-png') }],
        },
      ],
    },
    {
      id: 'preferences',
      items: [
        {
          kind: 'submenu',
          id: 'preferences',
          label: 'menu.preferences',
          groups: [{ id: 'preferences', items: items('toggle-tool-lock', 'toggle-dark-mode') }],
        },
      ],
    },
  ];
}

export function standardQuickActions(): UiItem[] {
  return ['undo', 'redo', 'delete', 'duplicate'].map(action);
}

export function MenuZone({ ctx, mainMenu, quickActions }: { ctx: UiContext; mainMenu: MenuGroup[]; quickActions: UiItem[] }) {
  const groups = visibleGroups(ctx, mainMenu);
  const quick = quickActions.filter((item) => !ctx.state.readonly.value || item.readonlyOk);
  return (
    <div class="penvas-ui-menu-zone">
      <Popover ctx={ctx} id="main-menu" label={ctx.t('menu.title')} icon="menu" class="penvas-ui-main-menu">
        {(close) => <MenuList ctx={ctx} label={ctx.t('menu.title')} groups={groups} onDone={close} />}
      </Popover>
      {quick.length > 0 && (
        <div
          class="penvas-ui-quick-actions"
          role="toolbar"
          aria-label={ctx.t('quick-actions.title')}
          data-focus-group
          onKeyDown={(e) => moveFocusWithArrows(e)}
        >
          {quick.map((item) => (
            <UiButton
              key={item.id}
              label={ctx.t(item.label)}
              icon={item.icon}
              kbd={item.kbd}
              disabled={item.isAvailable ? !item.isAvailable(ctx) : false}
              extra={{ 'data-item-id': item.id }}
              onClick={(e) => {
                runItem(ctx, item, 'quick-actions');
                if (e.detail > 0) ctx.canvas.focus({ preventScroll: true });
              }}
            />
          ))}
        </div>
      )}
    </div>
  );
}

export function HelperButtons({ ctx }: { ctx: UiContext }) {
  const shown = ['exit-pen-mode', 'back-to-content'].map(action).filter((item) => item.isAvailable?.(ctx) ?? true);
  if (shown.length === 0) return null;
  return (
    <div class="penvas-ui-helpers">
      {shown.map((item) => (
        <button
          key={item.id}
          type="button"
          class="penvas-ui-helper"
          data-item-id={item.id}
          onClick={() => runItem(ctx, item, 'helper-buttons')}
        >
          {ctx.t(item.label)}
        </button>
      ))}
    </div>
  );
}

// ⌊zoom × 100⌋ and a percent sign; a little is added first so that a zoom
// meant as 0.29 but stored as 0.28999… still reads 29%.
export function zoomText(zoom: number): string {
  return `${Math.floor(zoom * 100 + 1e-9)}%`;
}

export function NavigationPanel({ ctx }: { ctx: UiContext }) {
  const zoom = zoomText(ctx.state.zoom.value);
  const zoomIn = action('zoom-in');
  const zoomOut = action('zoom-out');
  const label = `${ctx.t('navigation-zone.zoom')} — ${zoom}`;
  const zoomMenu: MenuGroup[] = [
    { id: 'zoom', items: ['zoom-in', 'zoom-out', 'zoom-to-100', 'zoom-to-fit', 'zoom-to-selection'].map((id) => itemNode(action(id))) },
  ];
  return (
    <div class="penvas-ui-navigation" role="toolbar" aria-label={ctx.t('navigation-zone.zoom')} data-focus-group onKeyDown={(e) => moveFocusWithArrows(e)}>
      <UiButton label={ctx.t(zoomOut.label)} icon="minus" kbd={zoomOut.kbd} tooltip="above" onClick={() => runItem(ctx, zoomOut, 'navigation')} />
      <Popover
        ctx={ctx}
        id="zoom-menu"
        label={label}
        tooltip="above"
        class="penvas-ui-zoom"
        buttonClass="penvas-ui-zoom-button"
        buttonChildren={<span class="penvas-ui-zoom-value">{zoom}</span>}
        onDoubleClick={() => {
          ctx.state.openMenu.value = null;
          runItem(ctx, action('zoom-to-100'), 'zoom-menu');
        }}
      >
        {() => (
          // The zoom menu stays open: its entries are pressed in a row.
          <MenuList ctx={ctx} label={ctx.t('navigation-zone.zoom')} groups={visibleGroups(ctx, zoomMenu)} onDone={() => {}} class="penvas-ui-menu--up" />
        )}
      </Popover>
      <UiButton label={ctx.t(zoomIn.label)} icon="plus" kbd={zoomIn.kbd} tooltip="above" onClick={() => runItem(ctx, zoomIn, 'navigation')} />
    </div>
  );
}
