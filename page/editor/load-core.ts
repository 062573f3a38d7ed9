// The WebAssembly core, loaded once per page life from next to the page.
import { loadPenvas, type PenvasCore } from '../../editor/web/index.js';

let core: Promise<PenvasCore> | null = null;

export function loadCore(): Promise<PenvasCore> {
  core ??= loadPenvas(new URL('penvas.js', document.baseURI).href)
    .then((loaded) => {
      performance.mark('markleaf:core-ready');
      return loaded;
    })
    .catch((error: unknown) => {
      // A failed load may be retried by the next mount.
      core = null;
      throw error;
    });
  return core;
}
