// The text a failure shows after a message's lead-in: an error's message, or
// the value itself (the shell rejects with plain strings).
export function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return String(failure);
}
