// What the canvas draws over the shapes for the tools: the selection's
// outlines, the selection box with its corner handles, and the brush
// rectangle, in page space with strokes that keep their screen width at
// every zoom.
import type { Box } from '../types';

const SVG_NS = 'http://www.w3.org/2000/svg';
const ACCENT = '#3182ed';
// The side of a corner handle in screen pixels.
const HANDLE_SIZE = 8;

// The box around the selection as the core reports it: axis-aligned in a
// frame turned by `rotation` (radians) about the page origin.
export interface SelectionControls {
  box: Box;
  rotation: number;
  showBox: boolean;
  handles: string[];
}

const CORNERS: Record<string, [number, number]> = {
  top_left: [0, 0],
  top_right: [1, 0],
  bottom_right: [1, 1],
  bottom_left: [0, 1],
};

export class Overlay {
  readonly group: SVGGElement;
  // Outlines stay in their own group and are patched in place: a box
  // selection across thousands of shapes changes a few of them per move.
  private readonly outlines: SVGGElement;
  private readonly controls: SVGGElement;
  private outlineBoxes: Box[] = [];
  private controlsKey = '';

  constructor(doc: Document) {
    this.group = doc.createElementNS(SVG_NS, 'g');
    this.group.setAttribute('class', 'penvas-overlay');
    this.group.setAttribute('fill', 'none');
    this.group.setAttribute('stroke', ACCENT);
    this.outlines = doc.createElementNS(SVG_NS, 'g');
    this.controls = doc.createElementNS(SVG_NS, 'g');
    this.group.append(this.outlines, this.controls);
  }

  render(
    selected: (Box | null)[],
    brush: Box | null,
    hiddenWhileEditing: boolean,
    controls: SelectionControls | null = null,
    zoom = 1,
    darkMode = false,
  ): void {
    const boxes = hiddenWhileEditing ? [] : selected.filter((b): b is Box => b !== null);
    this.renderOutlines(boxes);
    const shown = hiddenWhileEditing ? null : controls;
    const key = JSON.stringify([brush, shown, shown ? zoom : 0, darkMode]);
    if (key === this.controlsKey) return;
    this.controlsKey = key;
    const doc = this.group.ownerDocument;
    this.controls.replaceChildren();
    if (shown) this.controls.appendChild(selectionBox(doc, shown, zoom, darkMode));
    if (brush) {
      const element = rect(doc, brush, 'penvas-brush');
      element.setAttribute('fill', 'rgba(49, 130, 237, 0.08)');
      this.controls.appendChild(element);
    }
  }

  private renderOutlines(boxes: Box[]): void {
    const doc = this.group.ownerDocument;
    const elements = this.outlines.children;
    for (let i = 0; i < boxes.length; i++) {
      const box = boxes[i] as Box;
      const element = elements[i];
      if (!element) {
        this.outlines.appendChild(rect(doc, box, 'penvas-selection'));
      } else if (!sameBox(this.outlineBoxes[i], box)) {
        place(element as SVGRectElement, box);
      }
    }
    while (elements.length > boxes.length) this.outlines.lastElementChild?.remove();
    this.outlineBoxes = boxes;
  }
}

function sameBox(a: Box | undefined, b: Box): boolean {
  return a !== undefined && a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
}

function selectionBox(doc: Document, controls: SelectionControls, zoom: number, darkMode: boolean): SVGGElement {
  const group = doc.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'penvas-selection-box');
  group.setAttribute('transform', `rotate(${(controls.rotation * 180) / Math.PI})`);
  const { box } = controls;
  if (controls.showBox) group.appendChild(rect(doc, box, 'penvas-selection-outline'));
  const size = HANDLE_SIZE / Math.max(zoom, 1e-6);
  for (const handle of controls.handles) {
    const corner = CORNERS[handle];
    if (!corner) continue;
    const square = rect(
      doc,
      { x: box.x + corner[0] * box.w - size / 2, y: box.y + corner[1] * box.h - size / 2, w: size, h: size },
      'penvas-handle',
    );
    square.setAttribute('data-handle', handle);
    square.setAttribute('fill', darkMode ? '#101011' : '#ffffff');
    square.setAttribute('stroke-width', '1');
    group.appendChild(square);
  }
  return group;
}

function rect(doc: Document, box: Box, className: string): SVGRectElement {
  const element = doc.createElementNS(SVG_NS, 'rect');
  element.setAttribute('class', className);
  place(element, box);
  element.setAttribute('stroke-width', '1.5');
  element.setAttribute('vector-effect', 'non-scaling-stroke');
  return element;
}

function place(element: SVGRectElement, box: Box): void {
  element.setAttribute('x', String(box.x));
  element.setAttribute('y', String(box.y));
  element.setAttribute('width', String(Math.max(0, box.w)));
  element.setAttribute('height', String(Math.max(0, box.h)));
}
