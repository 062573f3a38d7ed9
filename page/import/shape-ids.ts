// The fixed ids that let every import find and replace the previous
// screenshot.
export const FRAME_ID = 'shape:screenshot-frame';
export const IMAGE_ID = 'shape:screenshot-image';

// In this order: the column beside the frame runs top to bottom like this.
export const STAMPS: readonly { id: string; emoji: string }[] = [
  { id: 'shape:screenshot-pointer-up', emoji: '\u{1F446}' },
  { id: 'shape:screenshot-pointer-left', emoji: '\u{1F448}' },
  { id: 'shape:screenshot-pointer-right', emoji: '\u{1F449}' },
  { id: 'shape:screenshot-pointer-down', emoji: '\u{1F447}' },
];
