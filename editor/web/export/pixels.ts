// Margin trimming and the PNG density chunk run in the core, on copies of the
// pixels and bytes placed in the WebAssembly memory.
import type { PenvasEditor, PenvasModule } from '../host/core';

export interface PixelRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

function moduleOf(editor: PenvasEditor): PenvasModule {
  return editor.owner.wasmModule;
}

// Copies `bytes` into the module's memory for the duration of `fn`.
function withBuffer<T>(module: PenvasModule, bytes: Uint8Array, fn: (ptr: number) => T): T {
  const ptr = module._malloc(Math.max(1, bytes.length));
  try {
    module.HEAPU8.set(bytes, ptr);
    return fn(ptr);
  } finally {
    module._free(ptr);
  }
}

// The rectangle of `image` to keep, or null when nothing is to be trimmed.
export function marginTrimRect(editor: PenvasEditor, image: ImageData, threshold: number): PixelRect | null {
  const module = moduleOf(editor);
  const rgba = new Uint8Array(image.data.buffer, image.data.byteOffset, image.data.byteLength);
  return withBuffer(module, rgba, (ptr) => {
    const out = module._malloc(16);
    try {
      const answer = module._penvas_margin_trim(ptr, image.width, image.height, threshold, out);
      if (answer < 0) throw new Error(module.UTF8ToString(module._penvas_pixel_error()));
      if (answer === 0) return null;
      // Memory may have grown during the call: read through a fresh view.
      const rect = module.HEAP32.subarray(out >> 2, (out >> 2) + 4);
      return { left: rect[0]!, top: rect[1]!, right: rect[2]!, bottom: rect[3]! };
    } finally {
      module._free(out);
    }
  });
}

// The PNG with one pHYs chunk declaring ⌊2835.5 × ratio⌋ pixels per metre.
export function withDensityChunk(editor: PenvasEditor, png: Uint8Array, ratio: number): Uint8Array<ArrayBuffer> {
  const module = moduleOf(editor);
  return withBuffer(module, png, (ptr) => {
    const sizePtr = module._malloc(4);
    try {
      const out = module._penvas_png_with_density(ptr, png.length, ratio, sizePtr);
      if (out === 0) throw new Error(module.UTF8ToString(module._penvas_pixel_error()));
      const size = module.HEAP32[sizePtr >> 2]!;
      const copy = module.HEAPU8.slice(out, out + size);
      module._free(out);
      return copy;
    } finally {
      module._free(sizePtr);
    }
  });
}
