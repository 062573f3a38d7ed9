// Message lookup: English built in, a language's table laid over it, and the
// host's own overrides over both. A key that no table holds is returned as
// it is, so a host may pass a literal text where a key is expected.
import { EN_MESSAGES } from './en';

export type MessageTable = Readonly<Record<string, string>>;
export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

export function createTranslator(...layers: (MessageTable | undefined)[]): Translate {
  const table: Record<string, string> = { ...EN_MESSAGES };
  for (const layer of layers) {
    if (!layer) continue;
    for (const [key, text] of Object.entries(layer)) {
      // An empty text in a language table would leave a blank control.
      if (typeof text === 'string' && text !== '') table[key] = text;
    }
  }
  return (key, values) => {
    const text = table[key] ?? key;
    if (!values) return text;
    return text.replace(/\{(\w+)\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
  };
}
