import type { PenvasHost, TextMeasureRequest } from './types';

// The host over the browser: crypto random bytes, the high-resolution clock,
// local storage (failures read as missing and writes are dropped, as in a
// private window) and text measuring.
export function createBrowserHost(): PenvasHost {
  return {
    randomBytes(target) {
      // getRandomValues fills at most 65536 bytes per call.
      for (let offset = 0; offset < target.length; offset += 65536) {
        crypto.getRandomValues(target.subarray(offset, Math.min(target.length, offset + 65536)));
      }
    },
    now: () => performance.now(),
    measureText: measureWithCanvas,
    storageGet(key) {
      try {
        return localStorage.getItem(key);
      } catch {
        return null;
      }
    },
    storageSet(key, value) {
      try {
        localStorage.setItem(key, value);
      } catch {
        // Storage full or unavailable: preferences then last for this session only.
      }
    },
    warn: (message) => console.warn(`[penvas] ${message}`),
  };
}

let measuringContext: CanvasRenderingContext2D | null = null;

// A stand-in until the canvas layer measures laid-out markup in the DOM: it
// measures each paragraph's plain text with a 2D canvas, so it ignores marks,
// wrapping and web fonts that have not loaded yet. Text shapes measured this
// way can be a little too narrow or wide; their final size comes from the
// DOM measurer once it exists.
function measureWithCanvas(request: TextMeasureRequest): { w: number; h: number } {
  measuringContext ??= document.createElement('canvas').getContext('2d');
  const lines = markupToLines(request.html);
  let width = 0;
  if (measuringContext) {
    measuringContext.font = `${request.fontStyle} ${request.fontWeight} ${request.fontSize}px ${request.fontFamily}`;
    for (const line of lines) width = Math.max(width, measuringContext.measureText(line).width);
  }
  if (request.maxWidth !== null) width = Math.min(width, request.maxWidth);
  return { w: width, h: lines.length * request.fontSize * request.lineHeight };
}

function markupToLines(html: string): string[] {
  const text = html
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(p|h[1-6]|li)>/gi, '\n')
    .replace(/<[^>]*>/g, '')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&');
  const lines = text.split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}
