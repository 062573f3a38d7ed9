// Where the picture of a window paste comes from. In the desktop app a
// picture another program put on the clipboard reaches the page's paste
// event without anything to read (no types, or an image item without its
// file): the shell's clipboard read has it instead.
export type PasteSource =
  | { kind: 'file'; file: File }
  | { kind: 'shell' }
  // Text or shapes, for the editor; or nothing to take at all.
  | { kind: 'none' };

// The parts of a paste event's data this needs.
export interface PasteData {
  readonly items: ArrayLike<{ kind: string; type: string; getAsFile(): File | null }>;
  readonly types: readonly string[];
}

export function pasteSource(desktop: boolean, data: PasteData): PasteSource {
  const items = Array.from(data.items);
  const image = items.find((item) => item.type.startsWith('image/'));
  if (image) {
    const file = image.getAsFile();
    if (file) return { kind: 'file', file };
    return desktop ? { kind: 'shell' } : { kind: 'none' };
  }
  const text = items.some((item) => item.kind === 'string') || data.types.some((type) => type.startsWith('text/'));
  return desktop && !text ? { kind: 'shell' } : { kind: 'none' };
}
