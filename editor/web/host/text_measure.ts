import { fontStack, installFontFaces, onFontsLoaded } from './fonts';
import type { TextMeasureRequest } from './types';

// The layout rules that texts are drawn with, as CSS for a container whose
// children are the text's paragraphs. Measuring, drawing and the editing
// element share them so a text takes the same space in all three.
export const TEXT_LAYOUT_CSS = `
.penvas-text-layout{white-space:pre-wrap;overflow-wrap:break-word;word-break:normal;margin:0;box-sizing:content-box;}
.penvas-text-layout p,.penvas-text-layout h1,.penvas-text-layout h2,.penvas-text-layout h3,
.penvas-text-layout h4,.penvas-text-layout h5,.penvas-text-layout h6{margin:0;min-height:1lh;}
.penvas-text-layout h1,.penvas-text-layout h2,.penvas-text-layout h3,.penvas-text-layout h4,
.penvas-text-layout h5,.penvas-text-layout h6{font-size:inherit;font-weight:bold;margin:5px 0 10px;}
.penvas-text-layout ul,.penvas-text-layout ol{margin:0;padding-inline-start:3.25ch;}
.penvas-text-layout code{font-family:"penvas_mono",monospace;}
.penvas-text-layout mark{background:#fddd00;color:inherit;border-radius:2px;}
.penvas-text-layout a{color:#3182ed;text-decoration:underline;}
`;

const STYLE_ID = 'penvas-text-layout';

export function installTextLayoutCss(doc: Document = document): void {
  if (doc.getElementById(STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  style.textContent = TEXT_LAYOUT_CSS;
  doc.head.appendChild(style);
}

// Measures text markup laid out in an off-screen element of the document.
// The core asks synchronously, so the answer comes from a forced layout;
// answers are cached per request until the fonts finish loading, when the
// cache is dropped and `onStale` tells the caller to measure again.
export class DomTextMeasurer {
  private element: HTMLDivElement | null = null;
  private box: HTMLDivElement | null = null;
  private readonly cache = new Map<string, { w: number; h: number }>();
  private readonly stopListening: () => void;

  constructor(
    private readonly doc: Document = document,
    onStale: () => void = () => {},
  ) {
    this.stopListening = onFontsLoaded(() => {
      this.cache.clear();
      onStale();
    });
  }

  measure(request: TextMeasureRequest): { w: number; h: number } {
    const key = JSON.stringify(request);
    const cached = this.cache.get(key);
    if (cached) return cached;
    const element = this.ensureElement();
    const style = element.style;
    style.fontFamily = fontStack(request.fontFamily);
    style.fontSize = `${request.fontSize}px`;
    style.lineHeight = String(request.lineHeight);
    style.fontWeight = request.fontWeight || 'normal';
    style.fontStyle = request.fontStyle || 'normal';
    style.padding = request.padding || '0px';
    if (request.maxWidth === null) {
      style.width = 'max-content';
      style.maxWidth = 'none';
    } else {
      style.width = 'fit-content';
      style.maxWidth = `${request.maxWidth}px`;
    }
    element.innerHTML = request.html;
    const box = element.getBoundingClientRect();
    // Layout rounds line boxes to fractions of a pixel (59.390625 for one
    // 44 px line at 1.35); whole lines count as exact multiples of the line
    // height so that texts stack by their nominal height.
    const line = request.fontSize * request.lineHeight;
    const lines = Math.round(box.height / line);
    const h = lines > 0 && Math.abs(box.height - lines * line) < 0.05 * lines ? Math.round(lines * line * 1e6) / 1e6 : box.height;
    const answer = { w: box.width, h };
    if (this.cache.size > 2000) this.cache.clear();
    this.cache.set(key, answer);
    return answer;
  }

  dispose(): void {
    this.stopListening();
    this.box?.remove();
    this.box = null;
    this.element = null;
  }

  private ensureElement(): HTMLDivElement {
    if (this.element?.isConnected) return this.element;
    installTextLayoutCss(this.doc);
    void installFontFaces(this.doc);
    // A contained box keeps each measurement's layout to itself: the core
    // measures texts one by one, synchronously, and a layout of the whole
    // page per text would cost milliseconds each.
    const box = this.doc.createElement('div');
    box.setAttribute('aria-hidden', 'true');
    Object.assign(box.style, {
      position: 'fixed',
      left: '0',
      top: '0',
      width: '100000px',
      height: '1px',
      overflow: 'hidden',
      contain: 'strict',
      visibility: 'hidden',
      pointerEvents: 'none',
      zIndex: '-1',
    });
    const element = this.doc.createElement('div');
    element.className = 'penvas-text-layout';
    element.dir = 'auto';
    element.style.position = 'absolute';
    element.style.left = '0';
    element.style.top = '0';
    box.appendChild(element);
    this.doc.body.appendChild(box);
    this.box = box;
    this.element = element;
    return element;
  }
}
