// Where an imported screenshot's pieces go: pure arithmetic, kept apart so
// the rules are easy to check.

// A natural height above this asks whether to halve the image.
export const HIGH_RES_HEIGHT = 1000;

export function needsHalveQuestion(h: number): boolean {
  return h > HIGH_RES_HEIGHT;
}

// Halves round to the nearest integer, halves going up (1001 → 501).
export function halved(side: number): number {
  return Math.floor(side / 2 + 0.5);
}

export interface StampLayout {
  scale: number;
  left: number;
  gap: number;
}

// The stamps grow with the image so they stay visible at the zoom that
// frames it, within 0.5 and 12.
export function stampLayout(w: number, h: number): StampLayout {
  const scale = Math.min(12, Math.max(0.5, Math.max(w, h) / 800));
  return { scale, left: w + Math.floor(24 * scale + 0.5), gap: 12 * scale };
}
