// What the canvas draws over the shapes for the tools: the selection's and
// the hovered shape's outlines, the selection box with its corner handles
// (and a coarse pointer's rotate handle), the brush rectangle, the scribble
// trails, the snap lines of a snapping drag and the side points of an elbow
// arrow's target, in page space with strokes and marks that keep their
// screen size at every zoom.
import type { ArrowHint, Box, Point, Scribble, SelectionControls, SnapIndicators } from '../host/types';

const SVG_NS = 'http://www.w3.org/2000/svg';
const ACCENT = '#3182ed';
// Snap lines stand out from the selection's blue.
const SNAP_LIGHT = '#e8590c';
const SNAP_DARK = '#ff8a3d';
// The side of a corner handle in screen pixels.
const HANDLE_SIZE = 8;
// Half the arm of the × marking a snapped point, in screen pixels.
const SNAP_CROSS = 2.5;
// Half the length of a gap's end and centre ticks, in screen pixels.
const GAP_TICK = 4;
// An elbow arrow's target: its side points, and the ring around the point
// an end snapped to, larger for a side point than for the edge (screen pixels).
const SIDE_POINT_RADIUS = 4;
const SNAP_RING_RADIUS: Record<ArrowHint['snap'] & string, number> = { edge: 8, 'edge-point': 12 };

type SnapPoint = Point;

const SCRIBBLE_COLORS: Record<string, string> = {
  accent: ACCENT,
  'selection-stroke': ACCENT,
  'selection-fill': 'rgba(49, 130, 237, 0.08)',
  white: '#ffffff',
  black: '#1d1d1d',
  laser: 'hsl(0, 100%, 50%)',
  'muted-1': '#d0d0d4',
};

const CORNERS: Record<string, [number, number]> = {
  top_left: [0, 0],
  top_right: [1, 0],
  bottom_right: [1, 1],
  bottom_left: [0, 1],
};

// Shape handle dots, in screen pixels.
const VERTEX_RADIUS = 4;
const BETWEEN_RADIUS = 3;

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
    snaps: SnapIndicators | null = null,
    hovered: Box | null = null,
    scribbles: Scribble[] = [],
    arrowHint: ArrowHint | null = null,
  ): void {
    const boxes = hiddenWhileEditing ? [] : selected.filter((b): b is Box => b !== null);
    this.renderOutlines(boxes);
    const shown = hiddenWhileEditing ? null : controls;
    const hover = hiddenWhileEditing ? null : hovered;
    const snapped = snaps && (snaps.points.length > 0 || snaps.gaps.length > 0) ? snaps : null;
    const hint = hiddenWhileEditing ? null : arrowHint;
    const key = JSON.stringify([brush, shown, shown || snapped || hint ? zoom : 0, darkMode, snapped, hover, scribbles, hint]);
    if (key === this.controlsKey) return;
    this.controlsKey = key;
    const doc = this.group.ownerDocument;
    this.controls.replaceChildren();
    if (hover) this.controls.appendChild(rect(doc, hover, 'penvas-hover'));
    if (hint) this.controls.appendChild(sidePoints(doc, hint, zoom, darkMode));
    if (shown) this.controls.appendChild(selectionBox(doc, shown, zoom, darkMode));
    if (shown && shown.shapeHandles.length > 0) this.controls.appendChild(shapeHandles(doc, shown, zoom, darkMode));
    for (const scribble of scribbles) {
      const trail = scribblePath(doc, scribble);
      if (trail) this.controls.appendChild(trail);
    }
    if (brush) {
      const element = rect(doc, brush, 'penvas-brush');
      element.setAttribute('fill', 'rgba(49, 130, 237, 0.08)');
      this.controls.appendChild(element);
    }
    if (snapped) this.controls.appendChild(snapLines(doc, snapped, zoom, darkMode));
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

function snapLines(doc: Document, snaps: SnapIndicators, zoom: number, darkMode: boolean): SVGGElement {
  const group = doc.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'penvas-snap');
  group.setAttribute('stroke', darkMode ? SNAP_DARK : SNAP_LIGHT);
  const unit = 1 / Math.max(zoom, 1e-6);
  const segments: string[] = [];
  const segment = (a: SnapPoint, b: SnapPoint) => segments.push(`M${a.x},${a.y}L${b.x},${b.y}`);
  for (const line of snaps.points) {
    const first = line.points[0];
    const last = line.points[line.points.length - 1];
    if (!first || !last) continue;
    segment(first, last);
    const r = SNAP_CROSS * unit;
    for (const p of line.points) {
      segment({ x: p.x - r, y: p.y - r }, { x: p.x + r, y: p.y + r });
      segment({ x: p.x - r, y: p.y + r }, { x: p.x + r, y: p.y - r });
    }
  }
  const t = GAP_TICK * unit;
  for (const run of snaps.gaps) {
    const across = run.direction === 'horizontal';
    for (const gap of run.gaps) {
      // Across the middle of the facing edges, with a tick at each end and
      // one halfway.
      const start = midpoint(gap.startEdge[0], gap.startEdge[1]);
      const end = midpoint(gap.endEdge[0], gap.endEdge[1]);
      const centre = midpoint(start, end);
      segment(start, end);
      for (const p of [start, end, centre]) {
        if (across) segment({ x: p.x, y: p.y - t }, { x: p.x, y: p.y + t });
        else segment({ x: p.x - t, y: p.y }, { x: p.x + t, y: p.y });
      }
    }
  }
  const path = doc.createElementNS(SVG_NS, 'path');
  path.setAttribute('d', segments.join(''));
  path.setAttribute('stroke-width', '1');
  path.setAttribute('vector-effect', 'non-scaling-stroke');
  group.appendChild(path);
  return group;
}

function sidePoints(doc: Document, hint: ArrowHint, zoom: number, darkMode: boolean): SVGGElement {
  const group = doc.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'penvas-side-points');
  const unit = 1 / Math.max(zoom, 1e-6);
  const circle = (p: Point, radius: number, className: string) => {
    const element = doc.createElementNS(SVG_NS, 'circle');
    element.setAttribute('class', className);
    element.setAttribute('cx', String(p.x));
    element.setAttribute('cy', String(p.y));
    element.setAttribute('r', String(radius * unit));
    element.setAttribute('stroke-width', '1.5');
    element.setAttribute('vector-effect', 'non-scaling-stroke');
    group.appendChild(element);
    return element;
  };
  if (hint.snapped && hint.snap) {
    circle(hint.snapped, SNAP_RING_RADIUS[hint.snap], 'penvas-snapped-anchor').setAttribute('fill', 'rgba(49, 130, 237, 0.2)');
  }
  for (const p of hint.sidePoints) circle(p, SIDE_POINT_RADIUS, 'penvas-side-point').setAttribute('fill', darkMode ? '#101011' : '#ffffff');
  return group;
}

function midpoint(a: SnapPoint, b: SnapPoint): SnapPoint {
  return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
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

// A lone shape's own handles: its vertices as outlined dots, the points
// between them (which add a vertex when dragged) as smaller ones.
function shapeHandles(doc: Document, controls: SelectionControls, zoom: number, darkMode: boolean): SVGGElement {
  const group = doc.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'penvas-shape-handles');
  const scale = 1 / Math.max(zoom, 0.25);
  for (const handle of controls.shapeHandles) {
    const dot = doc.createElementNS(SVG_NS, 'circle');
    dot.setAttribute('class', `penvas-shape-handle penvas-shape-handle-${handle.kind}`);
    dot.setAttribute('data-shape-handle', handle.id);
    dot.setAttribute('cx', String(handle.x));
    dot.setAttribute('cy', String(handle.y));
    dot.setAttribute('r', String((handle.kind === 'vertex' ? VERTEX_RADIUS : BETWEEN_RADIUS) * scale));
    dot.setAttribute('fill', handle.kind === 'vertex' ? (darkMode ? '#101011' : '#ffffff') : ACCENT);
    dot.setAttribute('stroke-width', '1.5');
    dot.setAttribute('vector-effect', 'non-scaling-stroke');
    group.appendChild(dot);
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
