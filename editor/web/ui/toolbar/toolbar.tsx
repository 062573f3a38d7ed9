// The tool bar at the bottom: the tools the editor has, in the tools
// table's order; as many inline as the width allows, the rest in an
// overflow popover, the current tool always inline; the tool-lock button
// beside a lockable tool.
import { useEffect, useRef, useState } from 'preact/hooks';

import type { UiContext } from '../context';
import { Popover } from '../components/menu';
import { moveFocusWithArrows, UiButton } from '../components/ui_button';
import { action, availableTools, isCurrentTool, runItem, type ToolItem } from '../tables';
import { canDragOut, startToolDrag } from './drag_shape';
import { inlineToolCount, splitTools } from './overflow';

// The tool bar shares the bottom edge with the navigation panel at its
// start; this much of the width is never the tool bar's.
const RESERVED_PX = 360;

function ToolButton({ ctx, item, bar }: { ctx: UiContext; item: ToolItem; bar: () => HTMLElement | null }) {
  const current = isCurrentTool(ctx, item);
  return (
    <UiButton
      label={ctx.t(item.label)}
      icon={item.icon}
      kbd={item.kbd}
      pressed={current}
      tooltip="above"
      class="penvas-ui-tool"
      extra={{
        'data-tool-id': item.id,
        ...(canDragOut(item)
          ? {
              onPointerDown: (e: PointerEvent) => {
                const el = bar();
                if (el) startToolDrag(ctx, item, e, el);
              },
            }
          : {}),
      }}
      onClick={(e) => {
        runItem(ctx, item, 'toolbar');
        ctx.state.openMenu.value = null;
        // A click hands the keyboard back to the canvas (Escape, the tool's
        // own keys); a key press on the button keeps the focus where it is.
        if (e.detail > 0) ctx.canvas.focus({ preventScroll: true });
      }}
    />
  );
}

export function Toolbar({ ctx, width }: { ctx: UiContext; width: number }) {
  const barRef = useRef<HTMLDivElement>(null);
  const tools = availableTools(ctx);
  const split = splitTools(tools, inlineToolCount(width - RESERVED_PX), (item) => isCurrentTool(ctx, item));
  ctx.state.inlineToolIds.value = split.inline.map((item) => item.id);
  const current = ctx.state.tools.value.find((tool) => tool.id === ctx.state.toolId.value);
  const lock = action('toggle-tool-lock');
  const bar = () => barRef.current;
  if (tools.length === 0) return null;
  return (
    <div
      class="penvas-ui-toolbar"
      role="toolbar"
      aria-label={ctx.t('tool-panel.title')}
      ref={barRef}
      data-focus-group
      onKeyDown={(e) => moveFocusWithArrows(e)}
    >
      {split.inline.map((item) => (
        <ToolButton key={item.id} ctx={ctx} item={item} bar={bar} />
      ))}
      {split.overflow.length > 0 && (
        <Popover ctx={ctx} id="toolbar-overflow" label={ctx.t('tool-panel.more')} icon="chevron-up" tooltip="above" class="penvas-ui-overflow">
          {() => (
            <div class="penvas-ui-tool-grid" role="group" aria-label={ctx.t('tool-panel.more')} data-focus-group onKeyDown={(e) => moveFocusWithArrows(e)}>
              {split.overflow.map((item) => (
                <ToolButton key={item.id} ctx={ctx} item={item} bar={bar} />
              ))}
            </div>
          )}
        </Popover>
      )}
      {current?.lockable && !ctx.state.readonly.value && (
        <>
          <span class="penvas-ui-divider" aria-hidden="true" />
          <UiButton
            label={ctx.t(lock.label)}
            icon={ctx.state.toolLocked.value ? 'lock' : 'unlock'}
            kbd={lock.kbd}
            pressed={ctx.state.toolLocked.value}
            tooltip="above"
            class="penvas-ui-tool-lock"
            onClick={() => runItem(ctx, lock, 'toolbar')}
          />
        </>
      )}
    </div>
  );
}

// The width the interface has, kept current as the window changes.
export function useWidth(element: () => HTMLElement | null): number {
  const [width, setWidth] = useState(1024);
  useEffect(() => {
    const el = element();
    if (!el) return;
    const observer = new ResizeObserver(() => setWidth(el.getBoundingClientRect().width));
    observer.observe(el);
    setWidth(el.getBoundingClientRect().width);
    return () => observer.disconnect();
  }, []);
  return width;
}
