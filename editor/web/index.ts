// The penvas core for the page: load the WebAssembly module, create editors
// on a host, drive them through JSON records, and mount them into the page.
export { loadPenvas, PenvasCore, PenvasEditor, PenvasError } from './core';
export { createBrowserHost } from './browser_host';
export { DomTextMeasurer } from './text_measure';
export { FONT_FACES, FONT_URLS, fontFaceCss, installFontFaces, onFontsLoaded } from './fonts';
export { mountEditor, type MountedEditor, type MountOptions, type FrameInfo } from './canvas/mount';
export type * from './types';
