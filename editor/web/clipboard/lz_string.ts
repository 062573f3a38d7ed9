// The LZ-String compression scheme in its base64 form, the encoding of the
// compressed part of the clipboard payload. A dictionary coder over UTF-16
// code units: codes grow from 2 bits as the dictionary fills; code 0 brings
// a new 8-bit unit, 1 a new 16-bit unit, 2 ends the stream. Bits are packed
// six to a base64 character, lowest bit of each code first.

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=';
const BASE64_VALUE = new Map([...BASE64].map((c, i) => [c, i]));

// Output longer than this is taken for a malformed stream: a crafted one can
// make each entry one unit longer than the last, quadratic in its length.
const MAX_OUTPUT_UNITS = 64 * 1024 * 1024;

class BitWriter {
  private readonly out: string[] = [];
  private value = 0;
  private position = 0;

  constructor(private readonly bitsPerChar: number) {}

  // The lowest `count` bits of `bits`, lowest first.
  write(bits: number, count: number): void {
    for (let i = 0; i < count; i++) {
      this.value = (this.value << 1) | (bits & 1);
      bits >>= 1;
      this.next();
    }
  }

  // Pads the last character with zero bits; a stream that ends on a
  // character boundary gets one character of padding, as the scheme has it.
  finish(): string {
    for (;;) {
      this.value <<= 1;
      if (this.position === this.bitsPerChar - 1) {
        this.out.push(BASE64.charAt(this.value));
        return this.out.join('');
      }
      this.position++;
    }
  }

  private next(): void {
    if (this.position === this.bitsPerChar - 1) {
      this.position = 0;
      this.out.push(BASE64.charAt(this.value));
      this.value = 0;
    } else {
      this.position++;
    }
  }
}

export function compressToBase64(input: string): string {
  const dictionary = new Map<string, number>();
  // Units seen but not yet written out as literals.
  const pending = new Set<string>();
  const out = new BitWriter(6);
  let enlargeIn = 2;
  let dictSize = 3;
  let numBits = 2;
  const enlarge = () => {
    if (--enlargeIn === 0) {
      enlargeIn = 2 ** numBits;
      numBits++;
    }
  };
  const emit = (w: string) => {
    if (pending.has(w)) {
      const unit = w.charCodeAt(0);
      if (unit < 256) {
        out.write(0, numBits);
        out.write(unit, 8);
      } else {
        out.write(1, numBits);
        out.write(unit, 16);
      }
      enlarge();
      pending.delete(w);
    } else {
      out.write(dictionary.get(w) ?? 0, numBits);
    }
    enlarge();
  };

  let w = '';
  for (let i = 0; i < input.length; i++) {
    const c = input.charAt(i);
    if (!dictionary.has(c)) {
      dictionary.set(c, dictSize++);
      pending.add(c);
    }
    const wc = w + c;
    if (dictionary.has(wc)) {
      w = wc;
    } else {
      emit(w);
      dictionary.set(wc, dictSize++);
      w = c;
    }
  }
  if (w !== '') emit(w);
  out.write(2, numBits);
  const text = out.finish();
  return text + '='.repeat((4 - (text.length % 4)) % 4);
}

// The text, or null when `input` is not a stream of this scheme.
export function decompressFromBase64(input: string): string | null {
  if (input === '') return null;
  const valueAt = (i: number) => BASE64_VALUE.get(input.charAt(i)) ?? 0;
  const resetValue = 32;
  let value = valueAt(0);
  let position = resetValue;
  let index = 1;
  const read = (count: number) => {
    let bits = 0;
    let power = 1;
    for (let i = 0; i < count; i++) {
      const bit = value & position;
      position >>= 1;
      if (position === 0) {
        position = resetValue;
        value = valueAt(index++);
      }
      if (bit > 0) bits += power;
      power *= 2;
    }
    return bits;
  };

  const dictionary: string[] = ['', '', ''];
  let enlargeIn = 4;
  let numBits = 3;
  let first: string;
  switch (read(2)) {
    case 0:
      first = String.fromCharCode(read(8));
      break;
    case 1:
      first = String.fromCharCode(read(16));
      break;
    case 2:
      return '';
    default:
      return null;
  }
  dictionary.push(first);
  let w = first;
  const result = [first];
  let length = first.length;
  for (;;) {
    if (index > input.length) return null;
    let code = read(numBits);
    if (code === 0 || code === 1) {
      dictionary.push(String.fromCharCode(read(code === 0 ? 8 : 16)));
      code = dictionary.length - 1;
      enlargeIn--;
    } else if (code === 2) {
      return result.join('');
    }
    if (enlargeIn === 0) {
      enlargeIn = 2 ** numBits;
      numBits++;
    }
    let entry: string;
    if (code < dictionary.length && code > 2) entry = dictionary[code] as string;
    else if (code === dictionary.length) entry = w + w.charAt(0);
    else return null;
    result.push(entry);
    length += entry.length;
    if (length > MAX_OUTPUT_UNITS) return null;
    dictionary.push(w + entry.charAt(0));
    enlargeIn--;
    w = entry;
    if (enlargeIn === 0) {
      enlargeIn = 2 ** numBits;
      numBits++;
    }
  }
}
