// What the command line asked of the desktop app: `markleaf FILE` opens that
// image instead of the start-up capture, and a later `markleaf FILE` or
// `markleaf --capture` reaches this page while it runs. The shell keeps the
// requests; the page takes them one at a time (take_launch_request) at its
// first mount and whenever the shell announces one with a window event.
import { errorText } from '../errors.js';
import { invoke } from '../shell/core.js';
import type { PageState } from '../state/page-state.js';
import { captureThenImport } from './entry-points.js';
import { imageTypeOf } from './image-type.js';
import { importImage, SWITCH_TO_EDIT } from './import-image.js';

export type LaunchRequest = { kind: 'open'; path: string; name: string } | { kind: 'capture' };

export const LAUNCH_REQUEST_EVENT = 'markleaf:launch-request';
export const NOT_AN_IMAGE = 'not a PNG, JPEG, WebP, GIF or BMP image';

export const openFailed = (name: string, reason: string) => `Could not open ${name}: ${reason}`;

function isLaunchRequest(value: unknown): value is LaunchRequest {
  if (typeof value !== 'object' || value === null) return false;
  const request = value as Record<string, unknown>;
  if (request.kind === 'capture') return true;
  return request.kind === 'open' && typeof request.path === 'string' && typeof request.name === 'string';
}

// A shell without requests (or without the command) has nothing waiting.
async function takeLaunchRequest(): Promise<LaunchRequest | null> {
  try {
    const value = await invoke<unknown>('take_launch_request');
    return isLaunchRequest(value) ? value : null;
  } catch {
    return null;
  }
}

// Resolves once the image's import has begun (its bytes are here); every
// failure ends in the status line, named after the file.
async function beginOpen(state: PageState, path: string, name: string): Promise<void> {
  const fail = (reason: string) => {
    state.status.value = openFailed(name, reason);
  };
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    const answer = await invoke<ArrayLike<number>>('read_image_file', { path });
    bytes = (answer instanceof Uint8Array ? answer : Uint8Array.from(answer)) as Uint8Array<ArrayBuffer>;
  } catch (failure) {
    fail(errorText(failure));
    return;
  }
  const type = imageTypeOf(bytes);
  if (type === null) {
    fail(NOT_AN_IMAGE);
    return;
  }
  void importImage(state, new Blob([bytes], { type })).catch((failure) => fail(errorText(failure)));
}

// A capture has begun as soon as it is called (the status line cleared);
// `ended` settles once the window is back.
function beginCapture(state: PageState): { ended: Promise<void> } {
  return { ended: captureThenImport(state).then(() => undefined) };
}

// Resolves once the request has begun, with the promise of the moment the
// next one may start. Imports are not waited for: one can wait on the
// high-resolution prompt indefinitely (and never go on when a newer import
// takes the prompt over), which must not hold up later requests.
async function begin(state: PageState, request: LaunchRequest): Promise<{ ended: Promise<void> }> {
  if (request.kind === 'open') {
    await beginOpen(state, request.path, request.name);
    return { ended: Promise.resolve() };
  }
  // The capture button is off in preview mode; a capture asked from outside
  // would only be refused once the user had picked a region.
  if (!state.editing.value) {
    state.status.value = SWITCH_TO_EDIT;
    return { ended: Promise.resolve() };
  }
  return beginCapture(state);
}

export interface LaunchInbox {
  // The page's start in desktop mode: the first request, else the start-up
  // capture (unless `capture` is false). Resolves once that has begun; later
  // requests follow in turn.
  start(options?: { capture: boolean }): Promise<void>;
  dispose(): void;
}

export function createLaunchInbox(state: PageState): LaunchInbox {
  let started = false;
  // One request at a time, in the order they came: a capture asked for
  // twice captures twice, one after the other, never two tools at once.
  let busy = false;
  let again = false;

  const serve = async () => {
    busy = true;
    try {
      do {
        again = false;
        for (let request = await takeLaunchRequest(); request !== null; request = await takeLaunchRequest()) {
          await (await begin(state, request)).ended;
        }
      } while (again);
    } finally {
      busy = false;
    }
  };
  const announced = () => {
    if (!started) return;
    if (busy) again = true;
    else void serve();
  };
  window.addEventListener(LAUNCH_REQUEST_EVENT, announced);

  return {
    async start({ capture } = { capture: true }) {
      started = true;
      busy = true;
      const first = await takeLaunchRequest();
      const { ended } = first ? await begin(state, first) : capture ? beginCapture(state) : { ended: Promise.resolve() };
      void ended.then(serve);
    },
    dispose: () => window.removeEventListener(LAUNCH_REQUEST_EVENT, announced),
  };
}
