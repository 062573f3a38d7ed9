// The memory of the app's web process (WebKit's child of the markleaf
// process), from /proc: its resident set now, its peak, and a reset of the
// peak so that a later reading is the peak of what came after.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';

const field = (status, name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(status)?.[1] ?? NaN) * 1024;

// The web process among the app's descendants (its direct child, or a
// sandbox's).
export function webProcessOf(appPid) {
  const processes = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const status = readFileSync(`/proc/${entry}/status`, 'utf8');
      processes.push({ pid: Number(entry), parent: Number(/^PPid:\s+(\d+)/m.exec(status)?.[1]), web: /^Name:\s+WebKitWebProces/m.test(status) });
    } catch {
      // Gone while listed.
    }
  }
  const family = new Set([appPid]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const p of processes) {
      if (!family.has(p.pid) && family.has(p.parent)) {
        family.add(p.pid);
        grown = true;
      }
    }
  }
  return processes.find((p) => p.web && family.has(p.pid))?.pid ?? null;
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
