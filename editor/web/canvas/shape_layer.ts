// Keeps one SVG node per visible shape in step with the core: the page
// group carries the camera, each shape's wrapper its clip and opacity, and
// an inner group its page transform around the shape's own markup. Only the
// shapes a flush touched ask the core for new markup; shapes outside the
// viewport leave the document until they come back into view.
import type { Box, Camera, RenderingShape, ShapeSvg } from '../host/types';
import type { AssetUrls } from './asset_urls';
import { matchesParsed, patchAttributes, readMarkup, type MarkupLayout } from './markup_patch';
import { readRedaction, RedactionLayer, type RedactionLook } from './redaction_layer';

const SVG_NS = 'http://www.w3.org/2000/svg';
// Marks the shape whose text is being edited: its drawn text hides.
const EDITING_CLASS = 'penvas-editing';

interface ShapeNode {
  wrapper: SVGGElement;
  inner: SVGGElement;
  background: SVGGElement | null;
  stale: boolean;
  transformKey: string;
  clipKey: string;
  opacity: number;
  // Drawn faded as about to be erased; null until placed.
  fading: boolean | null;
  assetIds: string[];
  // The markup the inner group was last given, and, when its elements were
  // parsed from it one to one, how it reads, with those elements: markup
  // that differs only in attribute values is laid over them.
  html: string;
  layout: MarkupLayout | null;
  elements: Element[];
  // What its markup says when the shape is a redaction.
  redaction: RedactionLook | null;
}

export interface ShapeSource {
  renderingShapes(): RenderingShape[];
  shapeSvgs(ids: string[], zoom: number, darkMode: boolean): Record<string, ShapeSvg | null>;
}

// How far beyond the viewport shapes stay in the document, as a share of
// the viewport's size: small pans then touch no nodes at all.
const CULL_MARGIN = 0.25;
// At most this many new shapes have their markup sent along with a frame.
const FRESH_WITH_FRAME = 16;
// Shapes an eraser gesture is about to delete show at this share of their opacity.
const ERASING_OPACITY = 0.32;

export class ShapeLayer {
  readonly svg: SVGSVGElement;
  private readonly defs: SVGDefsElement;
  private readonly page: SVGGElement;
  private readonly backgrounds: SVGGElement;
  private readonly shapesGroup: SVGGElement;
  private readonly nodes = new Map<string, ShapeNode>();
  // Tool overlays go after the shapes, under the same camera.
  readonly overlayParent: SVGGElement;
  private readonly clips = new Map<string, SVGClipPathElement>();
  // Redactions draw above every shape, from the shapes beneath them.
  private readonly redactions: RedactionLayer;
  private shapes: RenderingShape[] = [];
  private byId = new Map<string, RenderingShape>();
  private structureDirty = true;
  // The shapes drawn by the last render, for the markup the next frame asks
  // the core for alongside everything else.
  private visibleIds: string[] = [];
  // Shapes created since the last render, not drawn yet.
  private readonly fresh = new Set<string>();
  private hiddenId: string | null = null;
  private erasing = new Set<string>();
  private hiddenLabelOnly = false;
  private markupZoom = 1;
  private clipSerial = 0;
  private readonly clipPrefix = `penvas-clip-${Math.random().toString(36).slice(2, 8)}-`;

  constructor(
    doc: Document,
    private readonly source: ShapeSource,
    private readonly assets: AssetUrls,
  ) {
    this.svg = doc.createElementNS(SVG_NS, 'svg');
    this.svg.setAttribute('class', 'penvas-shapes');
    this.svg.style.cssText = 'position:absolute;inset:0;width:100%;height:100%;overflow:hidden;pointer-events:none;';
    this.defs = doc.createElementNS(SVG_NS, 'defs');
    this.page = doc.createElementNS(SVG_NS, 'g');
    this.backgrounds = doc.createElementNS(SVG_NS, 'g');
    this.shapesGroup = doc.createElementNS(SVG_NS, 'g');
    const ids = `penvas-layer-${Math.random().toString(36).slice(2, 8)}`;
    this.backgrounds.id = `${ids}-backgrounds`;
    this.shapesGroup.id = `${ids}-shapes`;
    this.redactions = new RedactionLayer(doc, [this.backgrounds.id, this.shapesGroup.id]);
    this.page.append(this.backgrounds, this.shapesGroup, this.redactions.group);
    this.overlayParent = this.page;
    const style = doc.createElementNS(SVG_NS, 'style');
    style.textContent = `.${EDITING_CLASS} foreignObject{visibility:hidden}`;
    this.svg.append(style, this.defs, this.page);
  }

  // The shapes' structure, transforms or bounds changed: ask again.
  invalidateStructure(): void {
    this.structureDirty = true;
  }

  // These shapes' markup changed (or they are new).
  invalidateShapes(ids: Iterable<string>): void {
    for (const id of ids) {
      const node = this.nodes.get(id);
      if (node) node.stale = true;
      else this.fresh.add(id);
    }
  }

  invalidateAll(): void {
    for (const node of this.nodes.values()) node.stale = true;
  }

  // Shapes showing this asset take its new address.
  refreshAsset(assetId: string): void {
    for (const node of this.nodes.values()) {
      if (node.assetIds.includes(assetId)) this.applyAssets(node);
    }
  }

  // Whether the next render needs the shapes' list from the core.
  get needsShapes(): boolean {
    return this.structureDirty;
  }

  // Shapes drawn last time whose markup has changed since, and the few just
  // created (a stroke being drawn): their markup comes with the frame. A
  // larger batch of new shapes is mostly off screen; render() asks for the
  // visible ones once it has culled.
  staleVisibleIds(): string[] {
    const ids = this.visibleIds.filter((id) => this.nodes.get(id)?.stale === true);
    if (this.fresh.size <= FRESH_WITH_FRAME) ids.push(...this.fresh);
    return ids;
  }

  // What a frame brought along: the shapes' list and fresh markup drawn at
  // `zoom`, taken before render() asks for anything still missing.
  take(shapes: RenderingShape[] | undefined, markup: Record<string, ShapeSvg | null>, zoom: number): void {
    if (shapes) this.setShapes(shapes);
    if (zoom !== this.markupZoom) return;
    for (const [id, svg] of Object.entries(markup)) {
      if (this.byId.has(id)) this.fill(id, svg);
    }
  }

  private setShapes(shapes: RenderingShape[]): void {
    this.shapes = shapes;
    this.structureDirty = false;
    this.byId = new Map(this.shapes.map((s) => [s.id, s]));
    const present = new Set(this.shapes.map((s) => s.id));
    for (const id of [...this.nodes.keys()]) if (!present.has(id)) this.removeNode(id);
  }

  renderingShape(id: string): RenderingShape | undefined {
    return this.byId.get(id);
  }

  get zoomOfMarkup(): number {
    return this.markupZoom;
  }

  // Shapes about to be erased, faded until the gesture ends.
  setErasing(ids: readonly string[]): void {
    if (ids.length === this.erasing.size && ids.every((id) => this.erasing.has(id))) return;
    this.erasing = new Set(ids);
  }

  // The text being edited is drawn by the editing element instead; a
  // labelled shape keeps its outline in view.
  setHidden(id: string | null, labelOnly = false): void {
    if (id === this.hiddenId && labelOnly === this.hiddenLabelOnly) return;
    const before = this.hiddenId ? this.nodes.get(this.hiddenId) : undefined;
    if (before) this.showHidden(before, false);
    this.hiddenId = id;
    this.hiddenLabelOnly = labelOnly;
    const now = id ? this.nodes.get(id) : undefined;
    if (now) this.showHidden(now, true);
  }

  private showHidden(node: ShapeNode, hidden: boolean): void {
    node.wrapper.classList.toggle(EDITING_CLASS, hidden && this.hiddenLabelOnly);
    node.wrapper.style.visibility = hidden && !this.hiddenLabelOnly ? 'hidden' : '';
  }

  render(camera: Camera, viewport: Box, darkMode: boolean, zoomForMarkup: number): void {
    if (this.structureDirty) this.setShapes(this.source.renderingShapes());
    this.page.setAttribute('transform', `matrix(${camera.z},0,0,${camera.z},${camera.x * camera.z},${camera.y * camera.z})`);
    if (zoomForMarkup !== this.markupZoom) {
      this.markupZoom = zoomForMarkup;
      this.invalidateAll();
    }

    const mx = viewport.w * CULL_MARGIN;
    const my = viewport.h * CULL_MARGIN;
    const left = viewport.x - mx;
    const top = viewport.y - my;
    const right = viewport.x + viewport.w + mx;
    const bottom = viewport.y + viewport.h + my;
    const visible: RenderingShape[] = [];
    for (const shape of this.shapes) {
      if (shape.clip && shape.clip.length === 0) continue;
      const b = shape.bounds;
      if (b && (b.x > right || b.y > bottom || b.x + b.w < left || b.y + b.h < top)) continue;
      visible.push(shape);
    }

    const missing = visible.filter((s) => {
      const node = this.nodes.get(s.id);
      return !node || node.stale;
    });
    if (missing.length > 0) {
      const svgs = this.source.shapeSvgs(
        missing.map((s) => s.id),
        zoomForMarkup,
        darkMode,
      );
      for (const shape of missing) this.fill(shape.id, svgs[shape.id] ?? null);
    }

    const ordered: SVGGElement[] = [];
    const orderedBackgrounds: SVGGElement[] = [];
    for (const shape of visible) {
      const node = this.nodes.get(shape.id);
      if (!node) continue;
      this.place(node, shape);
      ordered.push(node.wrapper);
      if (node.background) orderedBackgrounds.push(node.background);
    }
    this.visibleIds = visible.map((s) => s.id);
    this.fresh.clear();
    reconcile(this.shapesGroup, ordered);
    reconcile(this.backgrounds, orderedBackgrounds);
    const redactions: [RenderingShape, RedactionLook, boolean][] = [];
    for (const shape of visible) {
      const node = this.nodes.get(shape.id);
      if (node?.redaction) redactions.push([shape, node.redaction, node.wrapper.style.visibility === 'hidden']);
    }
    this.redactions.sync(redactions);
  }

  // Number of shape nodes in the document now (for tests and measurements).
  get mountedCount(): number {
    return this.shapesGroup.childNodes.length;
  }

  dispose(): void {
    this.redactions.dispose();
    this.svg.remove();
    this.nodes.clear();
    this.clips.clear();
  }

  private fill(id: string, svg: ShapeSvg | null): void {
    const doc = this.svg.ownerDocument;
    let node = this.nodes.get(id);
    if (!node) {
      const wrapper = doc.createElementNS(SVG_NS, 'g');
      const inner = doc.createElementNS(SVG_NS, 'g');
      wrapper.setAttribute('data-shape-id', id);
      wrapper.appendChild(inner);
      node = {
        wrapper,
        inner,
        background: null,
        stale: false,
        transformKey: '',
        clipKey: '',
        opacity: 1,
        fading: null,
        assetIds: [],
        html: '',
        layout: null,
        elements: [],
        redaction: null,
      };
      this.nodes.set(id, node);
      if (id === this.hiddenId) this.showHidden(node, true);
    }
    node.stale = false;
    const defs = svg && svg.defs.length > 0 ? `<defs>${svg.defs.join('')}</defs>` : '';
    const html = svg ? defs + svg.markup : '';
    if (!node.background && !svg?.background && this.patchInner(node, html)) {
      node.redaction = html.includes('data-penvas-redact') ? readRedaction(node.inner) : null;
      return;
    }
    const before = imagesIn(node.inner, node.background);
    node.inner.innerHTML = html;
    node.html = html;
    node.redaction = html.includes('data-penvas-redact') ? readRedaction(node.inner) : null;
    // Images keep to the full path: their addresses are the page's, not the markup's.
    node.layout = html.includes('data-penvas-asset') ? null : readMarkup(html);
    node.elements = node.layout ? Array.from(node.inner.querySelectorAll('*')) : [];
    if (node.layout && !matchesParsed(node.layout, node.elements)) {
      node.layout = null;
      node.elements = [];
    }
    if (svg?.background) {
      if (!node.background) {
        node.background = doc.createElementNS(SVG_NS, 'g');
        node.background.setAttribute('data-background-of', id);
        // The next placement gives it the wrapper's transform, opacity and clip.
        node.transformKey = '';
        node.opacity = Number.NaN;
        node.clipKey = '\u0000';
      }
      node.background.innerHTML = svg.background;
    } else if (node.background) {
      node.background.remove();
      node.background = null;
    }
    this.applyAssets(node);
    const shown = new Set(imagesIn(node.inner, node.background).map((image) => image.getAttribute('href')));
    releaseImages(before.filter((image) => !shown.has(image.getAttribute('href'))));
  }

  // Takes markup that is the same as before, or differs only in attribute
  // values, without parsing it; false when it has to be parsed.
  private patchInner(node: ShapeNode, html: string): boolean {
    if (!node.layout) return false;
    if (html === node.html) return true;
    const next = readMarkup(html);
    if (!next || next.key !== node.layout.key) return false;
    patchAttributes(node.elements, node.layout, next);
    node.layout = next;
    node.html = html;
    return true;
  }

  private applyAssets(node: ShapeNode): void {
    node.assetIds = [];
    for (const root of [node.inner, node.background]) {
      if (!root) continue;
      for (const image of Array.from(root.querySelectorAll('[data-penvas-asset]'))) {
        const assetId = image.getAttribute('data-penvas-asset') ?? '';
        node.assetIds.push(assetId);
        const url = this.assets.urlFor(assetId);
        if (url) image.setAttribute('href', url);
        else image.removeAttribute('href');
        if (url && image.getAttribute('data-penvas-alpha') === '1') this.assets.wantAlpha(assetId);
      }
    }
  }

  private place(node: ShapeNode, shape: RenderingShape): void {
    const transformKey = shape.transform.join(',');
    if (transformKey !== node.transformKey) {
      node.transformKey = transformKey;
      const matrix = `matrix(${transformKey})`;
      node.inner.setAttribute('transform', matrix);
      node.background?.setAttribute('transform', matrix);
    }
    if (shape.opacity !== node.opacity) {
      node.opacity = shape.opacity;
      node.fading = null;
      for (const element of [node.wrapper, node.background]) {
        if (!element) continue;
        if (shape.opacity >= 1) element.removeAttribute('opacity');
        else element.setAttribute('opacity', String(shape.opacity));
      }
    }
    // Fading goes through the style rather than the attribute: an attribute
    // change makes the browser re-examine more of the drawing, which an
    // eraser drag fading hundreds of shapes felt.
    const fading = this.erasing.has(shape.id);
    if (fading !== node.fading) {
      node.fading = fading;
      for (const element of [node.wrapper, node.background]) {
        if (element) element.style.opacity = fading ? String(shape.opacity * ERASING_OPACITY) : '';
      }
    }
    const clipKey = shape.clip ? shape.clip.map((p) => `${p[0]},${p[1]}`).join(' ') : '';
    if (clipKey !== node.clipKey) {
      const previous = this.clips.get(shape.id);
      node.clipKey = clipKey;
      if (clipKey === '') {
        previous?.remove();
        this.clips.delete(shape.id);
        node.wrapper.removeAttribute('clip-path');
        node.background?.removeAttribute('clip-path');
      } else {
        const doc = this.svg.ownerDocument;
        let clip = previous;
        if (!clip) {
          clip = doc.createElementNS(SVG_NS, 'clipPath');
          clip.id = this.clipPrefix + this.clipSerial++;
          clip.setAttribute('clipPathUnits', 'userSpaceOnUse');
          clip.appendChild(doc.createElementNS(SVG_NS, 'polygon'));
          this.defs.appendChild(clip);
          this.clips.set(shape.id, clip);
        }
        clip.firstElementChild!.setAttribute('points', clipKey);
        node.wrapper.setAttribute('clip-path', `url(#${clip.id})`);
        node.background?.setAttribute('clip-path', `url(#${clip.id})`);
      }
    }
  }

  private removeNode(id: string): void {
    const node = this.nodes.get(id);
    if (!node) return;
    node.wrapper.remove();
    node.background?.remove();
    releaseImages(imagesIn(node.inner, node.background));
    this.clips.get(id)?.remove();
    this.clips.delete(id);
    this.nodes.delete(id);
  }
}

function imagesIn(...roots: (Element | null)[]): Element[] {
  return roots.flatMap((root) => (root ? Array.from(root.querySelectorAll('[data-penvas-asset]')) : []));
}

// Images taken off the canvas let go of their pictures now: a detached
// element keeps its decoded screenshot (megabytes) until the garbage
// collector finds it, which in a quiet page can take many captures.
function releaseImages(images: Element[]): void {
  for (const image of images) image.removeAttribute('href');
}

// Makes `parent`'s children exactly `wanted`, in order, moving as few nodes
// as it can: a pan drops and adds shapes at the edges without touching the
// ones that stay.
function reconcile(parent: Element, wanted: Element[]): void {
  const keep = new Set<Node>(wanted);
  for (const child of Array.from(parent.childNodes)) if (!keep.has(child)) child.remove();
  let cursor = parent.firstChild;
  for (const node of wanted) {
    if (node === cursor) cursor = cursor.nextSibling;
    else parent.insertBefore(node, cursor);
  }
}
