// The values that cross the JavaScript API of the penvas core. The API's own
// argument and result types are generated from the core's description of
// itself (editor/web/generated/core_api.ts); the rest is what the page hands
// the core (its host) and what the core reports on its own (store changes).
import type { JsonObject } from '../generated/core_api';

export type {
  ArrowHint,
  AssetPartial,
  AssetRecord,
  Box,
  Camera,
  CanvasFrame,
  CoreArgs,
  CoreCall,
  CoreErrorCode,
  CoreMethod,
  CoreResult,
  Cursor,
  JsonObject,
  JsonValue,
  NewAsset,
  PaletteColor,
  Point,
  RenderingShape,
  RunOptions,
  Scribble,
  SelectionControls,
  ShapePartial,
  ShapeRecord,
  ShapeSvg,
  SnapIndicators,
  Snapshot,
  UserPreferences,
} from '../generated/core_api';

// Any record of the store, as store changes carry them.
export interface PenvasRecord extends JsonObject {
  id: string;
  typeName: string;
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
