// Draws each redaction on the canvas as its export will look: above every
// shape, the page's own drawing (backgrounds and shapes, referenced, not
// copied) is filtered inside the box — averaged into blocks, blurred, or
// covered by the colour — over an opaque backing, and clipped to the box.
// The filters work in page units, so blocks keep their size in the picture
// at every zoom, as they do in the export.
import type { RenderingShape } from '../host/types';

const SVG_NS = 'http://www.w3.org/2000/svg';

// What a redaction's own markup says about it (see the core's redact util).
export interface RedactionLook {
  mode: string;
  amount: number;
  color: string;
  backing: string;
  w: number;
  h: number;
}

export function readRedaction(inner: Element): RedactionLook | null {
  const rect = inner.querySelector('[data-penvas-redact]');
  if (!rect) return null;
  const num = (name: string) => Number(rect.getAttribute(name) ?? 'NaN');
  const look = {
    mode: rect.getAttribute('data-penvas-redact') ?? 'pixelate',
    amount: num('data-penvas-amount'),
    color: rect.getAttribute('data-penvas-color') ?? '#000',
    backing: rect.getAttribute('data-penvas-backing') ?? '#fff',
    w: num('width'),
    h: num('height'),
  };
  return [look.amount, look.w, look.h].every(Number.isFinite) ? look : null;
}

const fmt = (n: number) => String(Math.round(n * 1000) / 1000);

// The filter's primitives for a box whose page bounds start at (x, y).
export function filterMarkup(look: RedactionLook, x: number, y: number): string {
  const backing = `<feFlood flood-color="${look.backing}" result="backing"/>`;
  const onBacking = (input: string) => `<feComposite in="${input}" in2="backing" operator="over"/>`;
  if (look.mode === 'solid') return `<feFlood flood-color="${look.color}"/>`;
  if (look.mode === 'blur') {
    return `${backing}<feGaussianBlur in="SourceGraphic" stdDeviation="${fmt(look.amount / 2)}" edgeMode="duplicate" result="soft"/>${onBacking('soft')}`;
  }
  // Pixelate: soften so that one sample stands for its block's average,
  // keep a small dot at each block's centre, grow the dots to blocks.
  const b = look.amount;
  const dot = Math.max(0.5, b / 8);
  return (
    `${backing}` +
    `<feComposite in="SourceGraphic" in2="backing" operator="over" result="flat"/>` +
    `<feGaussianBlur in="flat" stdDeviation="${fmt(b / 3)}" edgeMode="duplicate" result="soft"/>` +
    `<feFlood x="${fmt(x + b / 2 - dot / 2)}" y="${fmt(y + b / 2 - dot / 2)}" width="${fmt(dot)}" height="${fmt(dot)}" flood-color="#000" result="dot"/>` +
    `<feComposite in="dot" in2="dot" operator="over" x="${fmt(x)}" y="${fmt(y)}" width="${fmt(b)}" height="${fmt(b)}" result="cell"/>` +
    `<feTile in="cell" result="dots"/>` +
    `<feComposite in="soft" in2="dots" operator="in" result="samples"/>` +
    `<feMorphology in="samples" operator="dilate" radius="${fmt(b / 2)}" result="blocks"/>` +
    onBacking('blocks')
  );
}

interface Entry {
  group: SVGGElement;
  key: string;
}

export class RedactionLayer {
  readonly group: SVGGElement;
  private readonly entries = new Map<string, Entry>();
  private serial = 0;
  private readonly prefix = `penvas-redact-${Math.random().toString(36).slice(2, 8)}-`;

  // `sources` are the ids of the page's backgrounds and shapes groups, drawn
  // again (by reference) beneath each box.
  constructor(
    doc: Document,
    private readonly sources: readonly string[],
  ) {
    this.group = doc.createElementNS(SVG_NS, 'g');
    this.group.setAttribute('class', 'penvas-redactions');
  }

  // The redactions drawn now, in paint order: [shape, its look].
  sync(redactions: readonly [RenderingShape, RedactionLook, boolean][]): void {
    const wanted = new Set(redactions.map(([shape]) => shape.id));
    for (const [id, entry] of this.entries) {
      if (!wanted.has(id)) {
        entry.group.remove();
        this.entries.delete(id);
      }
    }
    let cursor = this.group.firstChild;
    for (const [shape, look, hidden] of redactions) {
      const key = JSON.stringify([shape.transform, shape.clip, look, hidden]);
      let entry = this.entries.get(shape.id);
      if (!entry) {
        entry = { group: this.group.ownerDocument.createElementNS(SVG_NS, 'g'), key: '' };
        entry.group.setAttribute('data-redaction-of', shape.id);
        this.entries.set(shape.id, entry);
      }
      if (entry.key !== key) {
        entry.key = key;
        this.draw(entry.group, shape, look, hidden);
      }
      if (entry.group === cursor) cursor = cursor.nextSibling;
      else this.group.insertBefore(entry.group, cursor);
    }
  }

  private draw(group: SVGGElement, shape: RenderingShape, look: RedactionLook, hidden: boolean): void {
    const [a, b, c, d, e, f] = shape.transform;
    const corners = [
      [0, 0],
      [look.w, 0],
      [look.w, look.h],
      [0, look.h],
    ].map(([x, y]) => [a * x! + c * y! + e, b * x! + d * y! + f] as const);
    const xs = corners.map((p) => p[0]);
    const ys = corners.map((p) => p[1]);
    const x = Math.min(...xs);
    const y = Math.min(...ys);
    const w = Math.max(...xs) - x;
    const h = Math.max(...ys) - y;
    const n = this.serial++;
    const clipId = `${this.prefix}clip-${n}`;
    const filterId = `${this.prefix}filter-${n}`;
    const points = corners.map((p) => `${fmt(p[0])},${fmt(p[1])}`).join(' ');
    // A frame's clip holds the box too.
    const outer = shape.clip ? shape.clip.map((p) => `${fmt(p[0])},${fmt(p[1])}`).join(' ') : null;
    const uses = this.sources.map((id) => `<use href="#${id}"/>`).join('');
    const body =
      `<clipPath id="${clipId}" clipPathUnits="userSpaceOnUse"><polygon points="${points}"/></clipPath>` +
      `<filter id="${filterId}" filterUnits="userSpaceOnUse" primitiveUnits="userSpaceOnUse" color-interpolation-filters="sRGB" ` +
      `x="${fmt(x)}" y="${fmt(y)}" width="${fmt(w)}" height="${fmt(h)}">${filterMarkup(look, x, y)}</filter>` +
      `<g clip-path="url(#${clipId})"><g filter="url(#${filterId})">${uses}</g></g>`;
    group.innerHTML = outer
      ? `<clipPath id="${clipId}-outer" clipPathUnits="userSpaceOnUse"><polygon points="${outer}"/></clipPath><g clip-path="url(#${clipId}-outer)">${body}</g>`
      : body;
    group.style.visibility = hidden ? 'hidden' : '';
  }

  dispose(): void {
    this.group.remove();
    this.entries.clear();
  }
}
