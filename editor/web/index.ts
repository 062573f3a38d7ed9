// The penvas core for the page: load the WebAssembly module, create editors
// on a host, and drive them through JSON records.
export { loadPenvas, PenvasCore, PenvasEditor, PenvasError } from './core';
export { createBrowserHost } from './browser_host';
export type * from './types';
