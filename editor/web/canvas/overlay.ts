// What the canvas draws over the shapes for the tools: the selection's
// outlines and the brush rectangle, in page space with strokes that keep
// their screen width at every zoom.
import type { Box } from '../types';

const SVG_NS = 'http://www.w3.org/2000/svg';
const ACCENT = '#3182ed';

export class Overlay {
  readonly group: SVGGElement;
  private key = '';

  constructor(doc: Document) {
    this.group = doc.createElementNS(SVG_NS, 'g');
    this.group.setAttribute('class', 'penvas-overlay');
    this.group.setAttribute('fill', 'none');
    this.group.setAttribute('stroke', ACCENT);
  }

  render(selected: (Box | null)[], brush: Box | null, hiddenWhileEditing: boolean): void {
    const boxes = hiddenWhileEditing ? [] : selected.filter((b): b is Box => b !== null);
    const key = JSON.stringify([boxes, brush]);
    if (key === this.key) return;
    this.key = key;
    const doc = this.group.ownerDocument;
    this.group.replaceChildren();
    for (const box of boxes) this.group.appendChild(rect(doc, box, 'penvas-selection'));
    if (brush) {
      const element = rect(doc, brush, 'penvas-brush');
      element.setAttribute('fill', 'rgba(49, 130, 237, 0.08)');
      this.group.appendChild(element);
    }
  }
}

function rect(doc: Document, box: Box, className: string): SVGRectElement {
  const element = doc.createElementNS(SVG_NS, 'rect');
  element.setAttribute('class', className);
  element.setAttribute('x', String(box.x));
  element.setAttribute('y', String(box.y));
  element.setAttribute('width', String(Math.max(0, box.w)));
  element.setAttribute('height', String(Math.max(0, box.h)));
  element.setAttribute('stroke-width', '1.5');
  element.setAttribute('vector-effect', 'non-scaling-stroke');
  return element;
}
