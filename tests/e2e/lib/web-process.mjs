// The memory of the app's web process (WebKit's child of the markleaf
// process), from /proc: its resident set now, its peak, and a reset of the
// peak so that a later reading is the peak of what came after.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';

const field = (status, name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(status)?.[1] ?? NaN) * 1024;

export function webProcessOf(appPid) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const status = readFileSync(`/proc/${entry}/status`, 'utf8');
      const parent = Number(/^PPid:\s+(\d+)/m.exec(status)?.[1]);
      if (/^Name:\s+WebKitWebProces/m.test(status) && parent === appPid) return Number(entry);
    } catch {
      // Gone while listed.
    }
  }
  return null;
}

// Bytes: {rss, peak}.
export function memoryOf(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return { rss: field(status, 'VmRSS'), peak: field(status, 'VmHWM') };
}

// The peak starts again from the present resident set (needs the right to
// write the process's clear_refs: the same user, or root).
export function resetPeak(pid) {
  writeFileSync(`/proc/${pid}/clear_refs`, '5');
}

export const mib = (bytes) => Math.round(bytes / (1024 * 1024));
