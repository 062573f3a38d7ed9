// How many tool buttons fit inline: from 4 at a 310-pixel tool bar to 8 at
// 470 pixels, the rest in the overflow popover.
const MIN_PX = 310;
const MAX_PX = 470;
const MIN_ITEMS = 4;
const MAX_ITEMS = 8;

export function inlineToolCount(containerPx: number): number {
  const t = Math.min(1, Math.max(0, (containerPx - MIN_PX) / (MAX_PX - MIN_PX)));
  return Math.floor(MIN_ITEMS + t * (MAX_ITEMS - MIN_ITEMS));
}

export interface ToolSplit<T> {
  inline: T[];
  overflow: T[];
}

// Splits the tools in display order; the current tool is never hidden in
// the overflow: it takes the last inline slot instead.
export function splitTools<T>(tools: readonly T[], count: number, isCurrent: (tool: T) => boolean): ToolSplit<T> {
  if (tools.length <= count) return { inline: [...tools], overflow: [] };
  const inline = tools.slice(0, count);
  const overflow = tools.slice(count);
  const hidden = overflow.findIndex(isCurrent);
  if (hidden >= 0 && count > 0) {
    const current = overflow[hidden]!;
    const bumped = inline[count - 1]!;
    inline[count - 1] = current;
    overflow.splice(hidden, 1);
    overflow.unshift(bumped);
  }
  return { inline, overflow };
}
