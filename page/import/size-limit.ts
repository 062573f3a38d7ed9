// Images with a side longer than a canvas can have are refused before they
// are decoded: what is drawn over them could never be saved. Their pixel
// count is already held within the import's budget (image-check.ts), which
// every platform's canvas area allows, so only the sides are probed here,
// with canvases one pixel thick: probing the area would itself allocate a
// canvas of a gigabyte.

// Every platform draws this much, and none more than the longest side.
const ALWAYS_DRAWABLE_SIDE = 8192;
const NEVER_DRAWABLE_SIDE = 65536;

export function tooLargeMessage(w: number, h: number): string {
  return `${w} × ${h} px is more than can be drawn here`;
}

const known = new Map<string, boolean>();

// One pixel at the far end of a canvas `w` × `h`, drawn and read back.
function pixelSurvives(w: number, h: number): boolean {
  const key = `${w}x${h}`;
  const seen = known.get(key);
  if (seen !== undefined) return seen;
  const canvas = document.createElement('canvas');
  let survives = false;
  try {
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (context) {
      context.fillStyle = '#000';
      context.fillRect(w - 1, h - 1, 1, 1);
      survives = context.getImageData(w - 1, h - 1, 1, 1).data[3] !== 0;
    }
  } catch {
    survives = false;
  } finally {
    canvas.width = 0;
    canvas.height = 0;
  }
  known.set(key, survives);
  return survives;
}

export function exceedsDrawableSize(w: number, h: number): boolean {
  if (w <= ALWAYS_DRAWABLE_SIDE && h <= ALWAYS_DRAWABLE_SIDE) return false;
  if (w >= NEVER_DRAWABLE_SIDE || h >= NEVER_DRAWABLE_SIDE) return true;
  if (typeof document === 'undefined') return false;
  return (w > ALWAYS_DRAWABLE_SIDE && !pixelSurvives(w, 1)) || (h > ALWAYS_DRAWABLE_SIDE && !pixelSurvives(1, h));
}
