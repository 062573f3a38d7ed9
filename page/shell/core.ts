// The page's one way to call the shell: forwards to the bridge object the
// shell injects before any page script runs (absent in a plain browser).
export interface ShellInternals {
  invoke(cmd: string, args: Record<string, unknown>, options?: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __SHELL_INTERNALS__?: ShellInternals;
  }
}

export async function invoke<T>(cmd: string, args: Record<string, unknown> = {}, options?: unknown): Promise<T> {
  const bridge = window.__SHELL_INTERNALS__;
  if (!bridge) throw new Error('The desktop shell is not available');
  return (await bridge.invoke(cmd, args, options)) as T;
}
