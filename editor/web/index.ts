// The penvas core for the page: load the WebAssembly module, create editors
// on a host, drive them through the typed calls of the core's API, mount
// them into the page and export their shapes. The page imports the core
// from here only.
export { loadPenvas, PenvasCore, PenvasEditor, PenvasError, type EditorOptions } from './core';
export { createBrowserHost } from './browser_host';
export { DomTextMeasurer } from './text_measure';
export { FONT_FACES, FONT_URLS, fontFaceCss, installFontFaces, onFontsLoaded } from './fonts';
export { bytesToBase64 } from './data_url';
export { mountEditor, type MountedEditor, type MountOptions, type FrameInfo } from './canvas/mount';
export * from './export/index';
export type * from './types';
