// Values fixed when the page is built (tools/build-page.mjs fills them in
// through esbuild `define`); unset means the feature stays off.
declare const __MARKLEAF_SITE_URL__: string | undefined;

export const APP_VERSION = '0.1.4';

// The maker's web site, without a trailing slash, or '' when the build was
// given none: then the page never asks it anything.
export const SITE_URL: string =
  typeof __MARKLEAF_SITE_URL__ === 'string' ? __MARKLEAF_SITE_URL__.replace(/\/+$/, '') : '';
