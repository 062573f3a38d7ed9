// Whether the page can take an import's shapes: the previous screenshot's
// frame (with everything inside it) and stamps go, the new frame, image and
// stamps come. The core refuses a creation past its limit without failing
// the transaction, so the import asks first and changes nothing otherwise.
import type { PenvasEditor } from '../../editor/web/host/core.js';
import { FRAME_ID, STAMPS } from './shape-ids.js';

export const MAX_SHAPES_PER_PAGE = 4000;
export const MAX_SHAPES_MESSAGE = `Maximum shapes reached: a page holds at most ${MAX_SHAPES_PER_PAGE.toLocaleString('en-US')} shapes. Delete some shapes to continue.`;

const IMPORT_SHAPES = 2 + STAMPS.length;

export function importFits(editor: PenvasEditor): boolean {
  const ids = editor.getCurrentPageShapeIds();
  if (ids.length + IMPORT_SHAPES <= MAX_SHAPES_PER_PAGE) return true;
  const shapes = editor.call('getCurrentPageShapesSorted');
  const children = new Map<string, string[]>();
  for (const shape of shapes) {
    const list = children.get(shape.parentId) ?? [];
    list.push(shape.id);
    children.set(shape.parentId, list);
  }
  const leaving = new Set<string>();
  const collect = (id: string) => {
    if (leaving.has(id)) return;
    leaving.add(id);
    for (const child of children.get(id) ?? []) collect(child);
  };
  if (editor.getShape(FRAME_ID)) collect(FRAME_ID);
  for (const stamp of STAMPS) if (editor.getShape(stamp.id)) leaving.add(stamp.id);
  return ids.length - leaving.size + IMPORT_SHAPES <= MAX_SHAPES_PER_PAGE;
}
