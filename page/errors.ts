// The text a failure shows after a message's lead-in: an error's message, or
// the value itself (the shell rejects with plain strings).
export function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

// Names in messages are cut to this many characters, any other word (a whole
// path) to the second figure, the status line as a whole to the third: an
// ordinary path, such as where a file was saved, is shown whole.
export const NAME_LIMIT = 60;
export const WORD_LIMIT = 160;
export const MESSAGE_LIMIT = 300;

// `text` with its middle replaced by "…" when it is longer than `limit`
// characters (code points: a cut never splits one).
export function cutMiddle(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const chars = Array.from(text);
  if (chars.length <= limit) return text;
  const head = Math.ceil((limit - 1) / 2);
  const tail = limit - 1 - head;
  return `${chars.slice(0, head).join('')}…${chars.slice(chars.length - tail).join('')}`;
}

// A file or folder name as a message shows it.
export const shortName = (name: string) => cutMiddle(name, NAME_LIMIT);

// A message as the status line shows it: every overlong word (a path, a
// name the system's error text carries) cut in its middle, then the whole.
export function readableMessage(text: string): string {
  const words = text.replace(new RegExp(`\\S{${WORD_LIMIT + 1},}`, 'gu'), (word) => cutMiddle(word, WORD_LIMIT));
  return cutMiddle(words, MESSAGE_LIMIT);
}
