// Short notices over the canvas: they close themselves after four seconds
// unless kept open, and close at once when the user closes them.
import { signal } from '@preact/signals';

export type ToastSeverity = 'success' | 'warning' | 'error' | 'info';

export interface ToastAction {
  label: string;
  type?: 'primary' | 'secondary' | 'normal';
  onClick: () => void;
}

export interface Toast {
  id: string;
  title?: string;
  description?: string;
  icon?: string;
  severity?: ToastSeverity;
  actions?: ToastAction[];
  keepOpen?: boolean;
}

export const TOAST_MS = 4000;

export class Toasts {
  readonly list = signal<readonly Toast[]>([]);
  private readonly timers = new Map<string, ReturnType<typeof setTimeout>>();
  private serial = 0;

  // Shows the toast (replacing one with the same id) and answers its id.
  add(toast: Omit<Toast, 'id'> & { id?: string }): string {
    const id = toast.id ?? `toast-${++this.serial}`;
    this.clearTimer(id);
    this.list.value = [...this.list.value.filter((t) => t.id !== id), { ...toast, id }];
    if (!toast.keepOpen) this.timers.set(id, setTimeout(() => this.remove(id), TOAST_MS));
    return id;
  }

  remove(id: string): void {
    this.clearTimer(id);
    if (this.list.value.some((t) => t.id === id)) this.list.value = this.list.value.filter((t) => t.id !== id);
  }

  clear(): void {
    for (const id of [...this.timers.keys()]) this.clearTimer(id);
    this.list.value = [];
  }

  private clearTimer(id: string): void {
    const timer = this.timers.get(id);
    if (timer !== undefined) clearTimeout(timer);
    this.timers.delete(id);
  }
}
