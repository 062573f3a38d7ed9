import {
  callCore,
  type CoreArgsParam,
  type CoreCall,
  type CoreErrorCode,
  type CoreMethod,
  type CoreResult,
} from '../generated/core_api';
import type {
  AssetPartial,
  AssetRecord,
  Box,
  JsonValue,
  NewAsset,
  PenvasHost,
  RunOptions,
  ShapePartial,
  ShapeRecord,
  Snapshot,
  StoreChange,
  UserPreferences,
} from './types';
import { LargeSources } from './large_sources';

// The calls whose arguments may carry image sources; others are sent as they
// are, without the replacer's cost on every pointer event.
const SOURCE_CARRYING = new Set(['createAssets', 'updateAssets', 'loadSnapshot', 'run', 'putContentOntoCurrentPage', 'pasteContent']);

// The Emscripten module as the generated penvas.js exposes it.
export interface PenvasModule {
  penvasHosts: Record<number, RegisteredHost>;
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
  UTF8ToString(ptr: number): string;
  stringToUTF8(text: string, ptr: number, maxBytes: number): void;
  lengthBytesUTF8(text: string): number;
  _malloc(size: number): number;
  _free(ptr: number): void;
  _penvas_core_version(): number;
  _penvas_editor_create(hostId: number, options: number): number;
  _penvas_editor_dispose(handle: number): void;
  _penvas_editor_call(handle: number, method: number, args: number): number;
  _penvas_last_error(): number;
  // The export's pixel functions (export/pixels.ts), on copies placed in the memory.
  _penvas_margin_trim(rgba: number, width: number, height: number, threshold: number, outRect: number): number;
  _penvas_png_with_density(png: number, size: number, ratio: number, outSize: number): number;
  _penvas_pixel_error(): number;
}

export interface EditorOptions {
  snapshot?: Snapshot;
  customDisplayValues?: Record<string, Record<string, Record<string, number>>>;
}

type ModuleFactory = (options?: object) => Promise<PenvasModule>;

interface RegisteredHost extends PenvasHost {
  onChange(json: string): void;
  onEvent(name: string, json: string): void;
}

// A refused call: `code` says what kind of refusal it is (callers branch on
// it, never on the message, which is for people).
export class PenvasError extends Error {
  override name = 'PenvasError';
  constructor(
    message: string,
    readonly code: CoreErrorCode,
  ) {
    super(message);
  }
}

// Emscripten's hook for bringing its own instance: called with the imports,
// it hands the instance over later through `receive`.
type InstantiateWasm = (
  imports: WebAssembly.Imports,
  receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
) => object;

// Loads the WebAssembly core once; `url` is where penvas.js is served and
// penvas.wasm lies beside it. The module is fetched and compiled (streaming,
// off the page's thread) at once, alongside the glue script, rather than
// once the glue has been fetched and run.
export async function loadPenvas(url = '/penvas.js'): Promise<PenvasCore> {
  const compiled = WebAssembly.compileStreaming(fetch(new URL('penvas.wasm', new URL(url, document.baseURI))));
  let failed: (reason: unknown) => void = () => {};
  const failure = new Promise<never>((_, reject) => (failed = reject));
  const instantiateWasm: InstantiateWasm = (imports, receive) => {
    compiled
      .then(async (wasm) => receive(await WebAssembly.instantiate(wasm, imports), wasm))
      .catch((error: unknown) => failed(error));
    return {};
  };
  compiled.catch(() => undefined);
  const imported = (await import(/* @vite-ignore */ url)) as { default: ModuleFactory };
  const module = await Promise.race([imported.default({ instantiateWasm }), failure]);
  module.penvasHosts = {};
  return new PenvasCore(module);
}

export class PenvasCore {
  private nextHostId = 1;
  // Shared by every editor of this core: a snapshot moves between them.
  readonly sources = new LargeSources();

  constructor(private readonly module: PenvasModule) {}

  /** @internal The raw module, for the export's pixel functions on its memory. */
  get wasmModule(): PenvasModule {
    return this.module;
  }

  get version(): string {
    return this.module.UTF8ToString(this.module._penvas_core_version());
  }

  // Creates an editor; with a snapshot the drawing and its session state come
  // from it. `customDisplayValues` overrides display values per shape type and
  // style key (the page's freehand widths).
  createEditor(host: PenvasHost, options: EditorOptions = {}): PenvasEditor {
    const hostId = this.nextHostId++;
    const listeners = new EditorListeners();
    this.module.penvasHosts[hostId] = {
      ...host,
      onChange: (json) => listeners.change(this.sources.parse(json) as StoreChange),
      onEvent: (name, json) => listeners.event(name, this.sources.parse(json) as JsonValue),
    };
    const handle = this.withStrings([JSON.stringify(options, this.sources.replacer)], ([opts]) =>
      this.module._penvas_editor_create(hostId, opts),
    );
    if (handle === 0) {
      delete this.module.penvasHosts[hostId];
      throw new PenvasError(this.module.UTF8ToString(this.module._penvas_last_error()), 'invalid-record');
    }
    return new PenvasEditor(this, handle, hostId, listeners);
  }

  /** @internal The untyped crossing; PenvasEditor.call types it. */
  call(handle: number, method: string, args: object): unknown {
    const text = SOURCE_CARRYING.has(method) ? JSON.stringify(args, this.sources.replacer) : JSON.stringify(args);
    const answer = this.withStrings([method, text], ([m, a]) =>
      this.module.UTF8ToString(this.module._penvas_editor_call(handle, m, a)),
    );
    const parsed = this.sources.parse(answer) as { ok?: unknown; error?: { code: CoreErrorCode; message: string } };
    if (parsed.error !== undefined) throw new PenvasError(parsed.error.message, parsed.error.code);
    return parsed.ok ?? null;
  }

  /** @internal */
  dispose(handle: number, hostId: number): void {
    this.module._penvas_editor_dispose(handle);
    delete this.module.penvasHosts[hostId];
  }

  // Strings go through the heap rather than the stack: snapshots of a full
  // page run to megabytes.
  private withStrings<T>(texts: string[], fn: (pointers: number[]) => T): T {
    const pointers = texts.map((text) => {
      const size = this.module.lengthBytesUTF8(text) + 1;
      const ptr = this.module._malloc(size);
      this.module.stringToUTF8(text, ptr, size);
      return ptr;
    });
    try {
      return fn(pointers);
    } finally {
      for (const ptr of pointers) this.module._free(ptr);
    }
  }
}

type ChangeListener = (change: StoreChange) => void;
type EventListener = (payload: JsonValue) => void;

class EditorListeners {
  readonly changes = new Set<ChangeListener>();
  readonly events = new Map<string, Set<EventListener>>();

  change(change: StoreChange): void {
    for (const listener of [...this.changes]) listener(change);
  }

  event(name: string, payload: JsonValue): void {
    for (const listener of [...(this.events.get(name) ?? [])]) listener(payload);
  }
}

// One editor instance inside the core. Every method is synchronous; failures
// throw PenvasError with the core's message.
export class PenvasEditor {
  private disposed = false;

  constructor(
    private readonly core: PenvasCore,
    private readonly handle: number,
    private readonly hostId: number,
    private readonly listeners: EditorListeners,
  ) {}

  /** @internal The core this editor lives in. */
  get owner(): PenvasCore {
    return this.core;
  }

  // Calls `listener` with each flush's diff; returns the unsubscribe function.
  // The core serialises diffs only while someone listens, so large
  // operations without listeners skip that cost.
  subscribe(listener: ChangeListener): () => void {
    this.listeners.changes.add(listener);
    if (this.listeners.changes.size === 1) this.call('setSubscribed', { on: true });
    return () => {
      if (this.listeners.changes.delete(listener) && this.listeners.changes.size === 0 && !this.disposed) {
        this.call('setSubscribed', { on: false });
      }
    };
  }

  // "max-shapes", "crash", "history" ({canUndo, canRedo}).
  on(event: string, listener: EventListener): () => void {
    const set = this.listeners.events.get(event) ?? new Set<EventListener>();
    set.add(listener);
    this.listeners.events.set(event, set);
    return () => set.delete(listener);
  }

  // Every call to the core goes through here, typed by the generated
  // declarations of the core's API.
  call<M extends CoreMethod>(method: M, ...args: CoreArgsParam<M>): CoreResult<M> {
    return callCore(this.raw, method, ...args);
  }

  private readonly raw = (method: string, args: object): unknown => {
    if (this.disposed) throw new PenvasError('The editor was disposed', 'disposed');
    return this.core.call(this.handle, method, args);
  };

  // Runs the calls as one transaction; returns each call's result.
  run(options: RunOptions, calls: CoreCall[]): JsonValue[] {
    return this.call('run', { options, calls });
  }

  createShapes(shapes: ShapePartial[]): void {
    this.call('createShapes', { shapes });
  }
  updateShapes(shapes: ShapePartial[]): void {
    this.call('updateShapes', { shapes });
  }
  deleteShapes(ids: string[]): void {
    this.call('deleteShapes', { ids });
  }
  getShape(id: string): ShapeRecord | null {
    return this.call('getShape', { id });
  }
  getCurrentPageShapeIds(): string[] {
    return this.call('getCurrentPageShapeIds');
  }
  // Exact for boxes, frames, images, notes, arrows and lines; text is measured
  // by the host; freehand strokes report an empty box at their origin until
  // their geometry is available.
  getShapePageBounds(id: string): Box | null {
    return this.call('getShapePageBounds', { id });
  }
  createAssets(assets: NewAsset[]): void {
    this.call('createAssets', { assets });
  }
  updateAssets(assets: AssetPartial[]): void {
    this.call('updateAssets', { assets });
  }
  deleteAssets(ids: string[]): void {
    this.call('deleteAssets', { ids });
  }
  getAssets(): AssetRecord[] {
    return this.call('getAssets');
  }
  getSnapshot(): Snapshot {
    return this.call('getSnapshot');
  }
  loadSnapshot(snapshot: Snapshot, options: { forceOverwriteSessionState?: boolean } = {}): void {
    this.call('loadSnapshot', { snapshot, ...options });
  }
  setStyleForNextShapes(style: string, value: string): void {
    this.call('setStyleForNextShapes', { style, value });
  }
  getStyleForNextShape(style: string): string {
    return this.call('getStyleForNextShape', { style });
  }
  markHistoryStoppingPoint(name?: string): string {
    return this.call('markHistoryStoppingPoint', name === undefined ? {} : { name });
  }
  undo(): void {
    this.call('undo');
  }
  redo(): void {
    this.call('redo');
  }
  bailToMark(id: string): void {
    this.call('bailToMark', { id });
  }
  canUndo(): boolean {
    return this.call('canUndo');
  }
  canRedo(): boolean {
    return this.call('canRedo');
  }
  getUserPreferences(): UserPreferences {
    return this.call('getUserPreferences');
  }
  updateUserPreferences(partial: Partial<UserPreferences>): UserPreferences {
    return this.call('updateUserPreferences', { partial });
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.core.dispose(this.handle, this.hostId);
  }
}
