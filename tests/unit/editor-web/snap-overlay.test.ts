import { test } from 'node:test';
import assert from 'node:assert/strict';

import { Overlay } from '../../../editor/web/canvas/overlay';
import type { SnapIndicators } from '../../../editor/web/host/types';

// Just enough of an SVG document for the overlay to build its elements.
class FakeElement {
  readonly attributes = new Map<string, string>();
  children: FakeElement[] = [];
  constructor(
    readonly ownerDocument: FakeDocument,
    readonly tag: string,
  ) {}
  setAttribute(name: string, value: string): void {
    this.attributes.set(name, value);
  }
  getAttribute(name: string): string | null {
    return this.attributes.get(name) ?? null;
  }
  parent: FakeElement | null = null;
  appendChild(child: FakeElement): FakeElement {
    child.parent = this;
    this.children.push(child);
    return child;
  }
  append(...children: FakeElement[]): void {
    for (const child of children) this.appendChild(child);
  }
  get lastElementChild(): FakeElement | null {
    return this.children.at(-1) ?? null;
  }
  remove(): void {
    if (this.parent) this.parent.children = this.parent.children.filter((c) => c !== this);
    this.parent = null;
  }
  replaceChildren(): void {
    this.children = [];
  }
  find(className: string): FakeElement | undefined {
    for (const child of this.children) {
      if (child.getAttribute('class') === className) return child;
      const inner = child.find(className);
      if (inner) return inner;
    }
    return undefined;
  }
}

class FakeDocument {
  createElementNS(_ns: string, tag: string): FakeElement {
    return new FakeElement(this, tag);
  }
}

// The path's segments as [x1, y1, x2, y2].
function segments(d: string): number[][] {
  return [...d.matchAll(/M([-\d.e]+),([-\d.e]+)L([-\d.e]+),([-\d.e]+)/g)].map((m) => m.slice(1, 5).map(Number));
}

function drawn(snaps: SnapIndicators, zoom: number): number[][] {
  const overlay = new Overlay(new FakeDocument() as unknown as Document);
  overlay.render([], null, false, null, zoom, false, snaps);
  const group = (overlay.group as unknown as FakeElement).find('penvas-snap');
  assert.ok(group, 'snap lines drawn');
  const path = group.children[0]!;
  assert.equal(path.getAttribute('vector-effect'), 'non-scaling-stroke');
  assert.equal(path.getAttribute('stroke-width'), '1');
  return segments(path.getAttribute('d') ?? '');
}

test('a points line runs through its points with a cross at each, sized on screen', () => {
  const snaps: SnapIndicators = { points: [{ id: 'p', points: [{ x: 10, y: 0 }, { x: 10, y: 40 }] }], gaps: [] };
  // At zoom 2 the 2.5-pixel arms are 1.25 page units.
  assert.deepEqual(drawn(snaps, 2), [
    [10, 0, 10, 40],
    [8.75, -1.25, 11.25, 1.25],
    [8.75, 1.25, 11.25, -1.25],
    [8.75, 38.75, 11.25, 41.25],
    [8.75, 41.25, 11.25, 38.75],
  ]);
});

test('a horizontal gap is drawn across the facing edges with end and centre ticks', () => {
  const snaps: SnapIndicators = {
    points: [],
    gaps: [
      {
        id: 'g',
        direction: 'horizontal',
        gaps: [{ startEdge: [{ x: 100, y: 0 }, { x: 100, y: 20 }], endEdge: [{ x: 140, y: 0 }, { x: 140, y: 20 }] }],
      },
    ],
  };
  assert.deepEqual(drawn(snaps, 1), [
    [100, 10, 140, 10],
    [100, 6, 100, 14],
    [140, 6, 140, 14],
    [120, 6, 120, 14],
  ]);
});

test('nothing is drawn without indicators', () => {
  const overlay = new Overlay(new FakeDocument() as unknown as Document);
  overlay.render([], null, false, null, 1, false, { points: [], gaps: [] });
  assert.equal((overlay.group as unknown as FakeElement).find('penvas-snap'), undefined);
});
