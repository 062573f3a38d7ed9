// The clipboard as the interface mounts it: its failures are told in toasts.
import type { ClipboardPort } from '../clipboard/clipboard';
import type { UiContext } from './context';

export function clipboardPort(ctx: UiContext): ClipboardPort {
  return {
    editor: ctx.editor,
    canvas: ctx.canvas,
    isReadonly: () => ctx.state.readonly.peek(),
    copyFailed: () =>
      ctx.toasts.add({ severity: 'error', title: ctx.t('toast.error.copy-fail.title'), description: ctx.t('toast.error.copy-fail.desc') }),
    pasteFailed: (reason) =>
      ctx.toasts.add({
        id: 'paste-fail',
        severity: 'error',
        title: ctx.t('toast.error.paste-fail.title'),
        description: reason ?? ctx.t('toast.error.paste-fail.desc'),
      }),
    report: ctx.report,
  };
}
