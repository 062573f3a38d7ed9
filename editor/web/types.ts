// The shapes of the values that cross the JavaScript API of the penvas core.
// Records are plain JSON objects; the core validates everything it is given.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };
export type JsonObject = { [key: string]: JsonValue };

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface PenvasRecord extends JsonObject {
  id: string;
  typeName: string;
}

export interface ShapeRecord extends PenvasRecord {
  typeName: 'shape';
  type: string;
  x: number;
  y: number;
  rotation: number;
  index: string;
  parentId: string;
  isLocked: boolean;
  opacity: number;
  props: JsonObject;
  meta: JsonObject;
}

export interface AssetRecord extends PenvasRecord {
  typeName: 'asset';
  type: 'image' | 'video' | 'bookmark';
  props: JsonObject;
  meta: JsonObject;
}

// Any subset of a shape's fields; `type` is required when creating.
export interface ShapePartial {
  id?: string;
  type: string;
  x?: number;
  y?: number;
  rotation?: number;
  index?: string;
  parentId?: string;
  isLocked?: boolean;
  opacity?: number;
  props?: JsonObject;
  meta?: JsonObject;
}

export interface AssetPartial {
  id: string;
  props?: JsonObject;
  meta?: JsonObject;
}

export interface RecordsDiff {
  added: Record<string, PenvasRecord>;
  updated: Record<string, [PenvasRecord, PenvasRecord]>;
  removed: Record<string, PenvasRecord>;
}

export interface StoreChange {
  changes: RecordsDiff;
  source: 'user' | 'remote';
}

export type HistoryOption = 'record' | 'record-preserveRedoStack' | 'ignore';

export interface RunOptions {
  history?: HistoryOption;
  ignoreShapeLock?: boolean;
}

export interface Snapshot {
  document: { store: Record<string, PenvasRecord>; schema: JsonObject };
  session: JsonObject;
}

export interface TextMeasureRequest {
  html: string;
  fontFamily: string;
  fontSize: number;
  lineHeight: number;
  maxWidth: number | null;
  fontWeight: string;
  fontStyle: string;
  padding: string;
}

// What the core needs from the place it runs in.
export interface PenvasHost {
  randomBytes(target: Uint8Array): void;
  now(): number;
  measureText(request: TextMeasureRequest): { w: number; h: number };
  storageGet(key: string): string | null;
  storageSet(key: string, value: string): void;
  warn(message: string): void;
}
