// Toasts over the canvas and the notice that the editor stopped after an
// error (with the way back, when the host offers one).
import type { UiContext } from '../context';
import { Icon } from '../icon';
import type { ToastSeverity } from '../toasts';

const SEVERITY_ICONS: Record<ToastSeverity, string> = {
  success: 'check-circle',
  info: 'info-circle',
  warning: 'warning-triangle',
  error: 'cross-circle',
};

export function ToastList({ ctx }: { ctx: UiContext }) {
  const toasts = ctx.toasts.list.value;
  return (
    <div class="penvas-ui-toasts" aria-live="polite">
      {toasts.map((toast) => {
        const severity = toast.severity ?? 'info';
        return (
          <div
            key={toast.id}
            class={`penvas-ui-toast penvas-ui-toast--${severity}`}
            role={severity === 'error' || severity === 'warning' ? 'alert' : 'status'}
            data-toast-id={toast.id}
          >
            <span class="penvas-ui-toast-icon">
              <Icon name={toast.icon ?? SEVERITY_ICONS[severity]} />
            </span>
            <div class="penvas-ui-toast-body">
              {toast.title && <div class="penvas-ui-toast-title">{toast.title}</div>}
              {toast.description && <div class="penvas-ui-toast-description">{toast.description}</div>}
              {toast.actions && toast.actions.length > 0 && (
                <div class="penvas-ui-toast-actions">
                  {toast.actions.map((a) => (
                    <button
                      key={a.label}
                      type="button"
                      class={`penvas-ui-text-button penvas-ui-text-button--${a.type ?? 'normal'}`}
                      onClick={() => {
                        ctx.toasts.remove(toast.id);
                        a.onClick();
                      }}
                    >
                      {a.label}
                    </button>
                  ))}
                </div>
              )}
            </div>
            <button
              type="button"
              class="penvas-ui-button penvas-ui-toast-close"
              aria-label={ctx.t('toast.close')}
              onClick={() => ctx.toasts.remove(toast.id)}
            >
              <Icon name="cross-2" size={14} />
            </button>
          </div>
        );
      })}
    </div>
  );
}

export function CrashNotice({ ctx, onReload }: { ctx: UiContext; onReload: (() => void) | undefined }) {
  if (ctx.state.crashed.value === null) return null;
  return (
    <div class="penvas-ui-crash" role="alertdialog" aria-labelledby="penvas-ui-crash-title" aria-describedby="penvas-ui-crash-text">
      <div class="penvas-ui-crash-card">
        <Icon name="warning-triangle" size={28} />
        <h2 id="penvas-ui-crash-title">{ctx.t('crash.title')}</h2>
        <p id="penvas-ui-crash-text">{ctx.t('crash.description')}</p>
        {onReload && (
          <button type="button" class="penvas-ui-text-button penvas-ui-text-button--primary" onClick={onReload}>
            {ctx.t('crash.reload')}
          </button>
        )}
      </div>
    </div>
  );
}
