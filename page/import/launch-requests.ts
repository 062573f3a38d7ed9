// What the command line asked of the desktop app: `markleaf FILE` opens that
// image instead of the start-up capture, and a later `markleaf FILE` or
// `markleaf --capture` reaches this page while it runs. The shell keeps the
// requests; the page takes them one at a time (take_launch_request) at its
// first mount and whenever the shell announces one with a window event.
import { effect } from '@preact/signals';

import { errorText, shortName } from '../errors.js';
import { invoke } from '../shell/core.js';
import { announceStartFramed } from '../start.js';
import type { PageState } from '../state/page-state.js';
import { captureThenImport } from './entry-points.js';
import { importImage, SWITCH_TO_EDIT } from './import-image.js';

export type LaunchRequest = { kind: 'open'; path: string; name: string } | { kind: 'capture' };

export const LAUNCH_REQUEST_EVENT = 'markleaf:launch-request';
// The name is cut to a readable length; the log keeps it whole.
export const openFailed = (name: string, reason: string) => `Could not open ${shortName(name)}: ${reason}`;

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
    console.warn(`Could not open ${name}: ${reason}`);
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
  void importImage(state, bytes).catch((failure) => fail(errorText(failure)));
}

// Resolves once the high-resolution question is open.
function questionAsked(state: PageState): { asked: Promise<void>; stop: () => void } {
  let stop = () => undefined as void;
  const asked = new Promise<void>((resolve) => {
    stop = effect(() => {
      if (state.pendingQuestion.value !== null) resolve();
    });
  });
  return { asked, stop };
}

// A capture has begun as soon as it is called (the status line cleared);
// `ended` settles once the window is back, `shown` once what it brought is
// on the page: the picture framed, the question about it open, or the
// failure in the status line.
function beginCapture(state: PageState): { ended: Promise<void>; shown: Promise<void> } {
  const capture = captureThenImport(state);
  const shown = capture.then(({ imported }) => {
    const question = questionAsked(state);
    return Promise.race([imported, question.asked]).finally(question.stop);
  });
  return { ended: capture.then(() => undefined), shown };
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
      if (first) {
        const { ended } = await begin(state, first);
        announceStartFramed();
        void ended.then(serve);
        return;
      }
      if (!capture) {
        // A page brought back after its renderer died: its drawing is already
        // restored, and nothing is to be captured for it.
        announceStartFramed();
        void serve();
        return;
      }
      const { ended, shown } = beginCapture(state);
      void shown.then(announceStartFramed);
      void ended.then(serve);
    },
    dispose: () => window.removeEventListener(LAUNCH_REQUEST_EVENT, announced),
  };
}
