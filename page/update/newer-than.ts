// Whether the announced version `candidate` is newer than `current`, both as
// dotted numbers. Only the first three parts count (missing or empty ones are
// 0); a part that is not a plain number has no value, and a comparison that
// reaches such a part says "not newer" (so "0.1.5-beta" and "v0.2.0" never
// trigger the notice).
export function isNewerVersion(candidate: string, current: string): boolean {
  const a = versionParts(candidate);
  const b = versionParts(current);
  for (let i = 0; i < 3; i += 1) {
    const x = a[i] ?? Number.NaN;
    const y = b[i] ?? Number.NaN;
    // NaN is unequal to everything and greater than nothing.
    if (x !== y) return x > y;
  }
  return false;
}

function versionParts(version: string): number[] {
  const parts = version.split('.');
  const numbers: number[] = [];
  for (let i = 0; i < 3; i += 1) {
    const part = parts[i] ?? '';
    numbers.push(part === '' ? 0 : /^[0-9]+$/.test(part) ? Number(part) : Number.NaN);
  }
  return numbers;
}
