// The penvas core for the page: load the WebAssembly module, create editors
// on a host, drive them through the typed calls of the core's API, mount
// them into the page and export their shapes. The page imports the core
// from here only.
export { loadPenvas, PenvasCore, PenvasEditor, PenvasError, type EditorOptions } from './host/core';
export { createBrowserHost } from './host/browser_host';
export { DomTextMeasurer } from './host/text_measure';
export { FONT_FACES, FONT_URLS, fontFaceCss, installFontFaces, onFontsLoaded } from './host/fonts';
export { bytesToBase64 } from './host/data_url';
export { mountEditor, type MountedEditor, type MountOptions } from './mount';
export type { FrameInfo } from './canvas/mount';
export * from './export/index';
export type * from './host/types';
