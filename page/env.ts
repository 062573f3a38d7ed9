// The shell injects its bridge before any page script runs, so its presence
// at load time is the one test for desktop mode.
export function detectDesktop(): boolean {
  return typeof window !== 'undefined' && typeof window.__SHELL_INTERNALS__ !== 'undefined';
}
