// What the canvas draws over the shapes for the tools: the selection's and
// the hovered shape's outlines, the selection box with its corner handles
// (and a coarse pointer's rotate handle), the brush rectangle and the
// scribble trails, in page space with strokes that keep their screen width
// at every zoom.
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
  // The coarse pointer's rotate handle, in the box's turned frame.
  mobileRotate?: { x: number; y: number } | null;
}

// A trail that follows the pointer, as the core keeps it in the instance
// state: page points, a width in screen pixels.
export interface Scribble {
  id: string;
  points: { x: number; y: number }[];
  size: number;
  color: string;
  opacity: number;
}

const SCRIBBLE_COLORS: Record<string, string> = {
  accent: ACCENT,
  'selection-stroke': ACCENT,
  'selection-fill': 'rgba(49, 130, 237, 0.08)',
  laser: 'hsl(0, 100%, 50%)',
  'muted-1': '#d0d0d4',
};

const CORNERS: Record<string, [number, number]> = {
  top_left: [0, 0],
  top_right: [1, 0],
  bottom_right: [1, 1],
  bottom_left: [0, 1],
};

export class Overlay {
  readonly group: SVGGElement;
  private key = '';

  constructor(doc: Document) {
    this.group = doc.createElementNS(SVG_NS, 'g');
    this.group.setAttribute('class', 'penvas-overlay');
    this.group.setAttribute('fill', 'none');
    this.group.setAttribute('stroke', ACCENT);
  }

  render(
    selected: (Box | null)[],
    brush: Box | null,
    hiddenWhileEditing: boolean,
    controls: SelectionControls | null = null,
    zoom = 1,
    darkMode = false,
    hovered: Box | null = null,
    scribbles: Scribble[] = [],
  ): void {
    const boxes = hiddenWhileEditing ? [] : selected.filter((b): b is Box => b !== null);
    const shown = hiddenWhileEditing ? null : controls;
    const hover = hiddenWhileEditing ? null : hovered;
    const key = JSON.stringify([boxes, brush, shown, shown ? zoom : 0, darkMode, hover, scribbles]);
    if (key === this.key) return;
    this.key = key;
    const doc = this.group.ownerDocument;
    this.group.replaceChildren();
    for (const box of boxes) this.group.appendChild(rect(doc, box, 'penvas-selection'));
    if (hover) this.group.appendChild(rect(doc, hover, 'penvas-hover'));
    if (shown) this.group.appendChild(selectionBox(doc, shown, zoom, darkMode));
    for (const scribble of scribbles) {
      const trail = scribblePath(doc, scribble);
      if (trail) this.group.appendChild(trail);
    }
    if (brush) {
      const element = rect(doc, brush, 'penvas-brush');
      element.setAttribute('fill', 'rgba(49, 130, 237, 0.08)');
      this.group.appendChild(element);
    }
  }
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
  if (controls.mobileRotate && controls.handles.includes('mobile_rotate')) {
    const handle = doc.createElementNS(SVG_NS, 'circle');
    handle.setAttribute('class', 'penvas-handle');
    handle.setAttribute('data-handle', 'mobile_rotate');
    handle.setAttribute('cx', String(controls.mobileRotate.x));
    handle.setAttribute('cy', String(controls.mobileRotate.y));
    // The same area as a corner square.
    handle.setAttribute('r', String(size / Math.sqrt(Math.PI)));
    handle.setAttribute('fill', darkMode ? '#101011' : '#ffffff');
    handle.setAttribute('stroke-width', '1');
    handle.setAttribute('vector-effect', 'non-scaling-stroke');
    group.appendChild(handle);
  }
  return group;
}

// A trail as a round-capped line through its points (a dot for one point).
export function scribblePath(doc: Document, scribble: Scribble): SVGPathElement | null {
  const points = scribble.points.filter((p) => Number.isFinite(p.x) && Number.isFinite(p.y));
  if (points.length === 0) return null;
  const [first, ...rest] = points;
  const d = `M${first!.x},${first!.y}` + (rest.length > 0 ? rest.map((p) => `L${p.x},${p.y}`).join('') : 'l0,0');
  const path = doc.createElementNS(SVG_NS, 'path');
  path.setAttribute('class', 'penvas-scribble');
  path.setAttribute('d', d);
  path.setAttribute('fill', 'none');
  path.setAttribute('stroke', SCRIBBLE_COLORS[scribble.color] ?? ACCENT);
  path.setAttribute('stroke-width', String(Math.max(1, scribble.size)));
  path.setAttribute('stroke-linecap', 'round');
  path.setAttribute('stroke-linejoin', 'round');
  path.setAttribute('stroke-opacity', String(scribble.opacity));
  path.setAttribute('vector-effect', 'non-scaling-stroke');
  return path;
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
