// The one routine every way of bringing in a screenshot ends in: read the
// image, maybe ask about halving it, replace the previous screenshot in one
// unrecorded transaction that ignores locks, frame the result.
import { bytesToBase64, type CoreCall, type PenvasEditor } from '../../editor/web/index.js';
import { focusCanvas } from '../canvas-area.js';
import { askHalve } from '../dialogs/dialog-api.js';
import type { PageState } from '../state/page-state.js';
import { liveEditor } from './editor-handle.js';
import { halved, needsHalveQuestion, stampLayout } from './layout.js';
import { checkImageBytes, damagedMessage, ImageProblem } from './image-check.js';
import { FRAME_ID, IMAGE_ID, STAMPS } from './shape-ids.js';
import { importFits, MAX_SHAPES_MESSAGE } from './shape-room.js';
import { exceedsDrawableSize, tooLargeMessage } from './size-limit.js';

export const SWITCH_TO_EDIT = 'Switch to edit mode before pasting a new screenshot.';
export const READ_ERROR = 'the image could not be read';

export const ZOOM_INSET = 48;
export const ZOOM_DURATION_MS = 200;

interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

// Rejects when the engine cannot decode the image.
function naturalSize(url: string): Promise<{ w: number; h: number }> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      if (image.naturalWidth > 0 && image.naturalHeight > 0) resolve({ w: image.naturalWidth, h: image.naturalHeight });
      else reject(new Error('no pixels'));
    };
    image.onerror = () => reject(new Error('undecodable'));
    image.src = url;
  });
}

// The size, once every pixel is decoded: the canvas then paints the image
// from the engine's cache instead of decoding it inside its first frame. The
// element holds the decoded picture until the canvas has painted with it
// (a second or so), then lets go, rather than until the garbage collector
// finds it.
const HOLD_DECODED_MS = 2000;

async function fullyDecodedSize(url: string): Promise<{ w: number; h: number }> {
  const image = new Image();
  image.src = url;
  try {
    await image.decode();
  } finally {
    setTimeout(() => image.removeAttribute('src'), HOLD_DECODED_MS);
  }
  if (image.naturalWidth === 0 || image.naturalHeight === 0) throw new Error('no pixels');
  return { w: image.naturalWidth, h: image.naturalHeight };
}

// The size of the image the blob holds, decoded from the bytes themselves.
async function decodedSize(blob: Blob): Promise<{ w: number; h: number }> {
  const address = URL.createObjectURL(blob);
  try {
    return await naturalSize(address);
  } finally {
    URL.revokeObjectURL(address);
  }
}

// After the browser has painted what is pending; a page that paints no
// frames (hidden) goes on at once, or after a short wait if it is hidden
// without saying so.
function afterNextPaint(): Promise<void> {
  if (document.visibilityState === 'hidden') return Promise.resolve();
  return new Promise((resolve) => {
    const fallback = setTimeout(resolve, 100);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(fallback);
        resolve();
      }, 0),
    );
  });
}

function union(boxes: Box[]): Box {
  const left = Math.min(...boxes.map((b) => b.x));
  const top = Math.min(...boxes.map((b) => b.y));
  const right = Math.max(...boxes.map((b) => b.x + b.w));
  const bottom = Math.max(...boxes.map((b) => b.y + b.h));
  return { x: left, y: top, w: right - left, h: bottom - top };
}

const ID_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-';

// "asset:" and 21 random URL-safe characters, as the editor makes its ids.
function newAssetId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(21));
  return `asset:${Array.from(bytes, (b) => ID_ALPHABET[b & 63]).join('')}`;
}

function stampRichText(emoji: string) {
  return { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: emoji }] }] };
}

// The source of the screenshot the frame shows now, if any.
function screenshotSource(editor: PenvasEditor): string | null {
  const image = editor.getShape(IMAGE_ID);
  const assetId = image?.props['assetId'];
  if (typeof assetId !== 'string') return null;
  const src = editor.getAssets().find((asset) => asset.id === assetId)?.props['src'];
  return typeof src === 'string' ? src : null;
}

// The bytes of what came in; the shell hands over bytes as they are.
async function bytesOf(input: Blob | Uint8Array): Promise<Uint8Array<ArrayBuffer>> {
  if (input instanceof Uint8Array) return input as Uint8Array<ArrayBuffer>;
  try {
    return new Uint8Array(await input.arrayBuffer());
  } catch {
    throw new ImageProblem(READ_ERROR);
  }
}

// Resolves once the image is on the canvas (or the import was refused with
// a status message); throws an ImageProblem saying what is wrong with an
// image that cannot be imported, before anything on the canvas changes.
// `input` is a pasted blob, or file bytes from the shell; its kind is read
// from the bytes, whatever type a paste claims for them.
// Frames again once the canvas has the size of the shown window: the
// viewport a hidden page measured is not the one it is shown in.
function reframeWhenShown(target: PenvasEditor, frame: () => void): void {
  const hiddenSize = target.call('getViewportScreenBounds');
  const started = performance.now();
  const check = () => {
    if (document.visibilityState === 'hidden') return;
    const size = target.call('getViewportScreenBounds');
    if (size.w !== hiddenSize.w || size.h !== hiddenSize.h) {
      document.removeEventListener('visibilitychange', check);
      clearInterval(timer);
      try {
        frame();
      } catch (error) {
        console.warn('Could not frame the screenshot', error);
      }
    } else if (performance.now() - started > 60000) {
      document.removeEventListener('visibilitychange', check);
      clearInterval(timer);
    }
  };
  document.addEventListener('visibilitychange', check);
  const timer = setInterval(check, 16);
}

export async function importImage(state: PageState, input: Blob | Uint8Array): Promise<void> {
  const editor = liveEditor(state);
  if (!editor || !state.editing.value) {
    state.status.value = SWITCH_TO_EDIT;
    return;
  }
  state.status.value = null;

  const bytes = await bytesOf(input);
  // Kind, declared size and completeness, before the engine decodes a pixel.
  const { type: mediaType, ...declared } = checkImageBytes(bytes);
  if (exceedsDrawableSize(declared.w, declared.h)) throw new ImageProblem(tooLargeMessage(declared.w, declared.h));
  // The data URL holds the bytes exactly as received.
  const url = `data:${mediaType};base64,${bytesToBase64(bytes)}`;
  // The decode loads from the address the canvas will show the image from,
  // so the canvas finds it decoded. The header already tells whether to
  // ask; the decode then waits until the question is on screen, since
  // handing megabytes to the engine holds the page up for a moment.
  const decode = async () => {
    // A pasted blob is handed on as it is (a slice shares its bytes); bytes
    // from the shell are copied into one once.
    const blob = input instanceof Blob ? input.slice(0, input.size, mediaType) : new Blob([bytes], { type: mediaType });
    const shared = editor.owner.sources.adopt(url, blob);
    try {
      return await (shared === null ? decodedSize(blob) : fullyDecodedSize(shared));
    } catch {
      if (shared !== null) editor.owner.sources.release(url);
      throw new ImageProblem(damagedMessage(mediaType));
    }
  };
  const decoding = afterNextPaint().then(decode);
  decoding.catch(() => undefined);
  let natural = declared;
  let halve = needsHalveQuestion(natural.h) && (await askHalve(state, natural.w, natural.h)) === 'halve';
  const decoded = await decoding;
  if (decoded.w !== natural.w || decoded.h !== natural.h) {
    // The engine shows the picture otherwise than its header says (turned
    // by its orientation): the question is about what the user will see.
    natural = decoded;
    halve = needsHalveQuestion(natural.h) && (await askHalve(state, natural.w, natural.h)) === 'halve';
  }
  let { w, h } = natural;
  if (halve) {
    w = halved(w);
    h = halved(h);
  }

  // The editor may have been replaced (preview and back) while the prompt
  // was open; the import goes to the one that is live now.
  const target = liveEditor(state);
  if (!target || !state.editing.value) {
    state.status.value = SWITCH_TO_EDIT;
    return;
  }
  if (!importFits(target)) {
    state.status.value = MAX_SHAPES_MESSAGE;
    return;
  }
  const replaced = screenshotSource(target);
  const assetId = newAssetId();
  const layout = stampLayout(w, h);
  const calls: CoreCall[] = [];
  if (target.getShape(FRAME_ID)) calls.push({ method: 'deleteShapes', args: { ids: [FRAME_ID] } });
  const stale = STAMPS.filter((stamp) => target.getShape(stamp.id)).map((stamp) => stamp.id);
  if (stale.length > 0) calls.push({ method: 'deleteShapes', args: { ids: stale } });
  calls.push(
    {
      method: 'createAssets',
      args: {
        assets: [
          {
            id: assetId,
            type: 'image',
            typeName: 'asset',
            props: { name: 'screenshot.png', src: url, w, h, mimeType: mediaType, isAnimated: false },
            meta: {},
          },
        ],
      },
    },
    { method: 'createShapes', args: { shapes: [{ id: FRAME_ID, type: 'frame', x: 0, y: 0, props: { w, h } }] } },
    {
      method: 'createShapes',
      args: {
        shapes: [
          { id: IMAGE_ID, type: 'image', parentId: FRAME_ID, x: 0, y: 0, isLocked: true, props: { assetId, w, h } },
        ],
      },
    },
    {
      method: 'createShapesInColumn',
      args: {
        x: layout.left,
        y: 0,
        gap: layout.gap,
        fallbackHeight: 60 * layout.scale,
        shapes: STAMPS.map((stamp) => ({
          id: stamp.id,
          type: 'text',
          props: { richText: stampRichText(stamp.emoji), size: 'xl', scale: layout.scale, autoSize: true },
        })),
      },
    },
  );
  target.run({ history: 'ignore', ignoreShapeLock: true }, calls);
  // Nothing recorded on the previous screenshot may be undone or redone
  // into this one: its strokes would land on the new picture.
  target.call('clearHistory');
  // The replaced screenshot stays in the document as its data URL; its
  // bytes and decoded pixels on the page go now.
  if (replaced !== null && replaced !== url) target.owner.sources.release(replaced);

  const boxes = [FRAME_ID, ...STAMPS.map((stamp) => stamp.id)]
    .map((id) => (target.getShape(id) ? target.getShapePageBounds(id) : null))
    .filter((box): box is Box => box !== null);
  if (boxes.length > 0) {
    try {
      // A hidden page (the window waiting for its first picture) has no
      // frames to animate in, and no size yet: it is framed now and again,
      // without animation, once its window is shown and the canvas measured.
      const hidden = document.visibilityState === 'hidden';
      const frame = () => target.call('zoomToBounds', { bounds: union(boxes), inset: ZOOM_INSET });
      if (hidden) {
        frame();
        reframeWhenShown(target, frame);
      } else {
        target.call('zoomToBounds', { bounds: union(boxes), inset: ZOOM_INSET, animation: { duration: ZOOM_DURATION_MS } });
      }
    } catch (error) {
      // The screenshot is in place; a camera that cannot move yet only
      // costs the framing.
      console.warn('Could not frame the screenshot', error);
    }
  }
  state.dimensions.value = { w, h };
  // Keys work at once: no click on the canvas (which would draw) first.
  focusCanvas();
}
