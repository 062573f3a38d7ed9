// Resources an export inlines (font files), fetched once and remembered: the
// last 100 addresses stay, so repeated exports do not fetch the same font.
const LIMIT = 100;
const cache = new Map<string, Promise<string>>();

export const EMPTY_DATA_URL = 'data:,';

function blobToDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error('Could not read the resource'));
    reader.readAsDataURL(blob);
  });
}

// A failed fetch inlines an empty data URL; the export goes on without it.
export function fetchAsDataUrl(url: string): Promise<string> {
  const known = cache.get(url);
  if (known) {
    cache.delete(url);
    cache.set(url, known);
    return known;
  }
  const pending = fetch(url)
    .then((response) => {
      if (!response.ok) throw new Error(`${response.status}`);
      return response.blob();
    })
    .then(blobToDataUrl)
    .catch(() => {
      cache.delete(url);
      return EMPTY_DATA_URL;
    });
  cache.set(url, pending);
  while (cache.size > LIMIT) cache.delete(cache.keys().next().value as string);
  return pending;
}
