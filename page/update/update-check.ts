// Asks the maker's web site once per start whether a newer version exists.
// Silent by design: every failure simply ends the check.
import { APP_VERSION } from '../build-config.js';
import { isNewerVersion } from './newer-than.js';

export const UPDATE_TIMEOUT_MS = 5000;

export function manifestUrl(siteUrl: string): string {
  return `${siteUrl}/markleaf-version.json`;
}

export function downloadPageUrl(siteUrl: string): string {
  return `${siteUrl}/tools/markleaf/`;
}

// Starts the check; `onNewer` hears about a newer version. Returns the
// function that cancels the request and its timer (the page going away).
export function startUpdateCheck(siteUrl: string, onNewer: (version: string) => void): () => void {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), UPDATE_TIMEOUT_MS);
  void (async () => {
    try {
      const response = await fetch(manifestUrl(siteUrl), { signal: controller.signal, cache: 'no-store' });
      // The status is not looked at: any body carrying a version is an answer.
      const manifest: unknown = await response.json();
      if (controller.signal.aborted) return;
      const version = typeof manifest === 'object' && manifest !== null ? (manifest as { version?: unknown }).version : undefined;
      if (typeof version === 'string' && isNewerVersion(version, APP_VERSION)) onNewer(version);
    } catch {
      // No network, a cancel or a body that is not JSON: no notice, no retry.
    } finally {
      clearTimeout(timer);
    }
  })();
  return () => {
    controller.abort();
    clearTimeout(timer);
  };
}
