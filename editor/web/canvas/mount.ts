// Mounts an editor's canvas into an element: the shape layer, the editing
// elements for texts and names, native input turned into the core's events,
// a tick per animation frame, and the canvas size reported whenever it
// changes. The interface over it is mounted beside it (../mount.ts).
import type { PenvasEditor } from '../host/core';
import { installFontFaces } from '../host/fonts';
import { installTextLayoutCss } from '../host/text_measure';
import type { AssetRecord, CanvasFrame, JsonObject, PenvasRecord, StoreChange } from '../host/types';
import { CanvasApi, cssCursor } from './api';
import { AssetUrls } from './asset_urls';
import { attachInput } from './input';
import { Overlay } from './overlay';
import { NameEditor } from './name_editor';
import { ShapeLayer } from './shape_layer';
import { sameJson } from './same_json';
import { TextEditor } from './text_editor';

export interface CanvasOptions {
  // Draw for a dark background; by default the user's colour scheme decides.
  darkMode?: boolean;
  // Called after each frame that changed what is on screen.
  onFrame?: (info: FrameInfo) => void;
}

export interface FrameInfo {
  // performance.now() when the frame's work began and ended.
  start: number;
  end: number;
  // Of that, the time spent inside the core (the rest is the page's own
  // work: DOM patching and the style and layout it forces).
  coreMs: number;
  mountedShapes: number;
  // The zoom the frame showed.
  zoom: number;
}

export interface MountedCanvas {
  readonly element: HTMLElement;
  // Hands an input record to the core as the canvas's own input does.
  dispatch(event: JsonObject): void;
  // Draws now instead of at the next animation frame.
  flush(): void;
  dispose(): void;
}

// Measurements of the canvas box are throttled to one per this many ms.
const MEASURE_THROTTLE_MS = 200;
// After the zoom settles, markup drawn for another zoom (outlines, stroke
// details) is asked for again.
const ZOOM_SETTLE_MS = 150;

export function mountCanvas(container: HTMLElement, editor: PenvasEditor, options: CanvasOptions = {}): MountedCanvas {
  const doc = container.ownerDocument;
  const win = doc.defaultView ?? window;
  installTextLayoutCss(doc);
  void installFontFaces(doc);

  const api = new CanvasApi(editor);
  const element = doc.createElement('div');
  element.className = 'penvas-canvas';
  element.tabIndex = 0;
  element.setAttribute('data-testid', 'canvas');
  element.style.cssText =
    'position:absolute;inset:0;overflow:hidden;touch-action:none;user-select:none;-webkit-user-select:none;outline:none;contain:strict;';
  if (getComputedStyle(container).position === 'static') container.style.position = 'relative';

  const assets = new AssetUrls(
    () => editor.getAssets(),
    (assetId, mask) => api.setImageAlphaMask(assetId, mask),
    (src) => editor.owner.sources.urlFor(src),
  );
  const layer = new ShapeLayer(doc, api, assets);
  const overlay = new Overlay(doc);
  layer.overlayParent.appendChild(overlay.group);
  element.appendChild(layer.svg);
  container.appendChild(element);

  let disposed = false;
  let dirty = true;
  let camera = { x: 0, y: 0, z: 1 };
  let settledZoom = Number.NaN;
  let zoomChangedAt = 0;
  let cursor = '';
  let dark: boolean | null = null;
  const systemDark = win.matchMedia?.('(prefers-color-scheme: dark)');
  const isDark = (scheme: CanvasFrame['colorScheme']) => {
    if (options.darkMode !== undefined) return options.darkMode;
    return scheme === 'dark' || (scheme === 'system' && (systemDark?.matches ?? false));
  };

  const endEdit = () => {
    try {
      api.setEditingShape(null);
    } catch (error) {
      console.warn('[penvas] could not end the text edit', error);
    }
    dirty = true;
  };
  const textEditor = new TextEditor(element, editor, endEdit);
  const nameEditor = new NameEditor(element, editor, endEdit);

  // --- changes from the core -------------------------------------------
  const unsubscribe = editor.subscribe((change: StoreChange) => {
    const touched: string[] = [];
    let structure = false;
    const visit = (record: PenvasRecord, before?: PenvasRecord, removed = false) => {
      switch (record.typeName) {
        case 'shape':
          touched.push(record.id);
          structure = true;
          if (
            before &&
            (before as JsonObject).isLocked === (record as JsonObject).isLocked &&
            sameJson(before.props, record.props)
          ) {
            // A move, reorder or opacity change: the markup itself stays.
            touched.pop();
          }
          break;
        case 'asset':
          if (removed) assets.forget(record.id);
          else assets.take(record as AssetRecord);
          layer.refreshAsset(record.id);
          break;
        case 'instance':
          // Another page is current: other shapes, another camera.
          if (!before || (before as JsonObject).currentPageId !== (record as JsonObject).currentPageId) structure = true;
          break;
        case 'page':
          structure = true;
          break;
        default:
          break;
      }
    };
    for (const record of Object.values(change.changes.added)) visit(record);
    for (const [before, after] of Object.values(change.changes.updated)) visit(after, before);
    for (const record of Object.values(change.changes.removed)) visit(record, undefined, true);
    if (structure) layer.invalidateStructure();
    layer.invalidateShapes(touched);
    dirty = true;
  });

  // --- input -------------------------------------------------------------
  const dispatch = (event: JsonObject) => {
    try {
      api.dispatch(event);
    } catch (error) {
      console.warn('[penvas] input event refused', error);
    }
    dirty = true;
  };
  const detachInput = attachInput(element, dispatch, () => textEditor.isOpen || nameEditor.isOpen);

  // --- canvas size -------------------------------------------------------
  let lastBox = '';
  let measureTimer: ReturnType<typeof setTimeout> | undefined;
  let lastMeasure = 0;
  const measureNow = () => {
    measureTimer = undefined;
    lastMeasure = performance.now();
    const rect = element.getBoundingClientRect();
    const box = { x: rect.left, y: rect.top, w: Math.max(1, rect.width), h: Math.max(1, rect.height) };
    const key = `${box.x},${box.y},${box.w},${box.h}`;
    if (key === lastBox) return;
    lastBox = key;
    try {
      api.updateViewportScreenBounds(box, win.innerWidth, win.innerHeight);
    } catch (error) {
      console.warn('[penvas] the canvas size was refused', error);
    }
    dirty = true;
  };
  const measure = () => {
    if (measureTimer !== undefined) return;
    const wait = Math.max(0, MEASURE_THROTTLE_MS - (performance.now() - lastMeasure));
    measureTimer = setTimeout(measureNow, wait);
  };
  const resizeObserver = new ResizeObserver(measure);
  resizeObserver.observe(element);
  win.addEventListener('resize', measure);
  win.addEventListener('scroll', measure, true);
  const measureInterval = setInterval(measure, 1000);
  measureNow();

  // --- frames --------------------------------------------------------------
  // One call per animation frame: the tools advance, and the answer holds
  // everything drawn (with the markup of the shapes that changed).
  const readFrame = (elapsedMs: number | null): CanvasFrame =>
    api.frame({
      elapsedMs,
      shapes: layer.needsShapes,
      markupFor: layer.staleVisibleIds(),
      ...(Number.isNaN(settledZoom) ? {} : { zoom: settledZoom }),
      darkMode: dark,
    });

  const draw = (frame: CanvasFrame, start: number) => {
    const nowDark = isDark(frame.colorScheme);
    const darkChanged = nowDark !== dark;
    if (darkChanged) {
      if (dark !== null) layer.invalidateAll();
      dark = nowDark;
      element.style.background = dark ? '#101011' : '#f9fafb';
      element.dataset.colorScheme = dark ? 'dark' : 'light';
    }
    // Markup drawn for another colour scheme is asked for again.
    layer.take(frame.shapes, darkChanged ? {} : frame.markup, settledZoom);
    const moved = frame.camera.x !== camera.x || frame.camera.y !== camera.y || frame.camera.z !== camera.z;
    camera = frame.camera;
    if (Number.isNaN(settledZoom)) settledZoom = camera.z;
    if (moved && camera.z !== settledZoom) zoomChangedAt = start;
    // Markup follows the zoom only once it has settled: re-drawing every
    // shape on every wheel step would cost more than it shows.
    if (camera.z !== settledZoom && start - zoomChangedAt > ZOOM_SETTLE_MS) settledZoom = camera.z;
    // What of the edited shape is edited asks the core again, but only
    // while something is: an idle frame stays one crossing.
    const editing = frame.editingId !== null ? api.editingTarget() : null;
    const editingId = editing?.kind === 'richText' || editing?.kind === 'label' ? editing.id : null;
    // Rich text is edited in place of the drawn text; a renamed frame stays
    // drawn under the field that covers its heading.
    // A shape's label hides alone, so the shape stays in view around it.
    layer.setHidden(editingId, editing?.kind === 'label');
    // A frame without the field (a stand-in core) fades nothing.
    layer.setErasing(frame.erasingIds ?? []);
    layer.render(camera, frame.viewport, nowDark, settledZoom);
    const selectedIds = frame.selectedIds;
    const controls = frame.controls;
    // A lone shape's outline is the selection box itself, turned with it.
    const outlined = controls?.showBox && selectedIds.length === 1 ? [] : selectedIds;
    // A selected shape is outlined already; the hover adds nothing to it.
    const hoveredId = frame.hoveredId;
    // While an arrow's end is dragged, the shape it would bind to is outlined instead.
    // A frame without the field (a stand-in core) hints nothing.
    const hintedId = frame.hintingIds?.[0] ?? null;
    const hovered = hintedId ?? (hoveredId !== null && !selectedIds.includes(hoveredId) ? hoveredId : null);
    overlay.render(
      outlined.map((id) => layer.renderingShape(id)?.bounds ?? null),
      frame.brush,
      editing !== null,
      controls,
      camera.z,
      nowDark,
      frame.snaps,
      hovered !== null ? (layer.renderingShape(hovered)?.bounds ?? null) : null,
      frame.scribbles,
      // A frame without the field (a stand-in core) has no side points.
      hintedId !== null && frame.arrowHint?.targetId === hintedId ? frame.arrowHint : null,
    );
    const namingId = editing?.kind === 'name' ? editing.id : null;
    nameEditor.sync(namingId, () => element.querySelector(`[data-shape-id="${cssEscape(namingId ?? '')}"] .penvas-frame-heading`));
    textEditor.sync(editingId, () => {
      const drawn = element.querySelector(`[data-shape-id="${cssEscape(editingId ?? '')}"] foreignObject *`);
      const rendering = layer.renderingShape(editingId ?? '');
      return { camera, transform: rendering?.transform ?? null, bounds: rendering?.bounds ?? null, drawnText: drawn };
    });
    const nextCursor = cssCursor(frame.cursor);
    if (nextCursor !== cursor) {
      cursor = nextCursor;
      element.style.cursor = cursor;
    }
    const end = performance.now();
    options.onFrame?.({ start, end, coreMs: api.coreMs, mountedShapes: layer.mountedCount, zoom: camera.z });
  };

  let frame = 0;
  let lastFrameTime = performance.now();
  let lastCamera = '';
  const loop = (time: number) => {
    if (disposed) return;
    frame = win.requestAnimationFrame(loop);
    const elapsed = Math.max(0, Math.min(1000, time - lastFrameTime));
    lastFrameTime = time;
    try {
      const start = performance.now();
      api.coreMs = 0;
      const current = readFrame(elapsed);
      // The camera moves without a store change while it animates.
      const cameraKey = `${current.camera.x},${current.camera.y},${current.camera.z}`;
      if (cameraKey !== lastCamera || current.camera.z !== settledZoom) dirty = true;
      lastCamera = cameraKey;
      if (dirty) {
        dirty = false;
        draw(current, start);
      }
    } catch (error) {
      // Once per distinct failure: a broken frame repeats sixty times a second.
      const message = error instanceof Error ? error.message : String(error);
      if (!frameFailures.has(message)) {
        frameFailures.add(message);
        console.error('[penvas] frame failed', error);
      }
    }
  };
  const frameFailures = new Set<string>();
  frame = win.requestAnimationFrame(loop);

  return {
    element,
    dispatch,
    flush() {
      if (disposed) return;
      dirty = false;
      const start = performance.now();
      api.coreMs = 0;
      draw(readFrame(null), start);
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      win.cancelAnimationFrame(frame);
      clearTimeout(measureTimer);
      clearInterval(measureInterval);
      resizeObserver.disconnect();
      win.removeEventListener('resize', measure);
      win.removeEventListener('scroll', measure, true);
      detachInput();
      unsubscribe();
      textEditor.close();
      nameEditor.close();
      layer.dispose();
      assets.dispose();
      element.remove();
    },
  };
}

function cssEscape(text: string): string {
  return typeof CSS !== 'undefined' && CSS.escape ? CSS.escape(text) : text.replace(/["\\]/g, '\\$&');
}
