import { DomTextMeasurer } from './text_measure';
import type { PenvasHost } from './types';

// The host over the browser: crypto random bytes, the high-resolution clock,
// local storage (failures read as missing and writes are dropped, as in a
// private window) and text measuring on laid-out markup.
export function createBrowserHost(measurer: DomTextMeasurer = new DomTextMeasurer()): PenvasHost {
  return {
    randomBytes(target) {
      // getRandomValues fills at most 65536 bytes per call.
      for (let offset = 0; offset < target.length; offset += 65536) {
        crypto.getRandomValues(target.subarray(offset, Math.min(target.length, offset + 65536)));
      }
    },
    now: () => performance.now(),
    measureText: (request) => measurer.measure(request),
    storageGet(key) {
      try {
        return localStorage.getItem(key);
      } catch {
        return null;
      }
    },
    storageSet(key, value) {
      try {
        localStorage.setItem(key, value);
      } catch {
        // Storage full or unavailable: preferences then last for this session only.
      }
    },
    warn: (message) => console.warn(`[penvas] ${message}`),
  };
}
