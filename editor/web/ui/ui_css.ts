// The interface's look, installed once per document. Hosts restyle it
// through the custom properties on .penvas-ui.
const CSS = `
.penvas-ui {
  --penvas-ui-ink: #1a2c6a;
  --penvas-ui-accent: #e84b1c;
  --penvas-ui-soft: #ede8d0;
  --penvas-ui-panel: #fff;
  --penvas-ui-shadow: 3px 3px 0 rgb(26 44 106 / 20%);
  --penvas-ui-font: inherit;
  position: absolute;
  inset: 0;
  pointer-events: none;
  z-index: 2;
  font-family: var(--penvas-ui-font);
  font-size: 13px;
  color: var(--penvas-ui-ink);
}
.penvas-ui-layout { position: absolute; inset: 0; display: flex; flex-direction: column; justify-content: space-between; padding: 8px; }
.penvas-ui-top, .penvas-ui-bottom { display: flex; align-items: flex-start; justify-content: space-between; gap: 8px; }
.penvas-ui-bottom { align-items: flex-end; position: relative; justify-content: center; }
.penvas-ui-top-start { display: flex; flex-direction: column; align-items: flex-start; gap: 6px; }
.penvas-ui-top-end { pointer-events: auto; }
.penvas-ui-top-end:empty { display: none; }
.penvas-ui-menu-zone, .penvas-ui-toolbar, .penvas-ui-navigation {
  pointer-events: auto;
  display: flex;
  align-items: center;
  gap: 2px;
  padding: 3px;
  background: var(--penvas-ui-panel);
  border: 1px solid var(--penvas-ui-ink);
  border-radius: 6px;
  box-shadow: var(--penvas-ui-shadow);
}
.penvas-ui-navigation { position: absolute; left: 0; bottom: 0; }
.penvas-ui-quick-actions { display: flex; gap: 2px; padding-left: 3px; margin-left: 1px; border-left: 1px solid rgb(26 44 106 / 25%); }
.penvas-ui-button {
  position: relative;
  display: inline-flex;
  align-items: center;
  justify-content: center;
  min-width: 34px;
  height: 34px;
  padding: 0 4px;
  border: 0;
  border-radius: 4px;
  background: transparent;
  color: inherit;
  font: inherit;
  cursor: pointer;
}
.penvas-ui-button:hover:not(:disabled) { background: var(--penvas-ui-soft); }
.penvas-ui-button:focus-visible, .penvas-ui-menu-item:focus-visible, .penvas-ui-helper:focus-visible, .penvas-ui-text-button:focus-visible {
  outline: 2px solid var(--penvas-ui-accent);
  outline-offset: 1px;
}
.penvas-ui-button:disabled { opacity: 0.35; cursor: default; }
.penvas-ui-button[aria-pressed="true"] { background: var(--penvas-ui-ink); color: #fff; }
.penvas-ui-tool-lock[aria-pressed="true"] { background: var(--penvas-ui-accent); }
.penvas-ui-icon { display: block; flex: none; pointer-events: none; }
.penvas-ui-divider { width: 1px; align-self: stretch; margin: 4px 2px; background: rgb(26 44 106 / 25%); }
.penvas-ui-zoom-button { min-width: 56px; font-variant-numeric: tabular-nums; font-weight: 600; }
.penvas-ui-button[data-tooltip]:not([aria-expanded="true"]):hover::after,
.penvas-ui-button[data-tooltip]:focus-visible::after {
  content: attr(data-tooltip) "  " attr(data-tooltip-kbd);
  position: absolute;
  left: 50%;
  top: calc(100% + 6px);
  transform: translateX(-50%);
  white-space: pre;
  padding: 3px 7px;
  border-radius: 4px;
  background: var(--penvas-ui-ink);
  color: #fff;
  font-size: 12px;
  font-weight: 400;
  pointer-events: none;
  z-index: 5;
}
.penvas-ui-button[data-tooltip][data-tooltip-side="above"]:not([aria-expanded="true"]):hover::after,
.penvas-ui-button[data-tooltip][data-tooltip-side="above"]:focus-visible::after { top: auto; bottom: calc(100% + 6px); }
.penvas-ui-popover-root { position: relative; display: flex; }
.penvas-ui-popover { position: absolute; top: calc(100% + 6px); left: 0; z-index: 4; }
.penvas-ui-bottom .penvas-ui-popover { top: auto; bottom: calc(100% + 8px); }
.penvas-ui-overflow .penvas-ui-popover { left: 50%; transform: translateX(-50%); }
.penvas-ui-tool-grid {
  display: grid;
  grid-template-columns: repeat(4, 34px);
  gap: 2px;
  padding: 3px;
  background: var(--penvas-ui-panel);
  border: 1px solid var(--penvas-ui-ink);
  border-radius: 6px;
  box-shadow: var(--penvas-ui-shadow);
}
.penvas-ui-menu {
  min-width: 210px;
  padding: 4px;
  background: var(--penvas-ui-panel);
  border: 1px solid var(--penvas-ui-ink);
  border-radius: 6px;
  box-shadow: var(--penvas-ui-shadow);
}
.penvas-ui-menu-separator { height: 1px; margin: 4px 2px; background: rgb(26 44 106 / 20%); }
.penvas-ui-menu-item {
  display: flex;
  align-items: center;
  gap: 6px;
  width: 100%;
  min-height: 30px;
  padding: 0 8px 0 4px;
  border: 0;
  border-radius: 4px;
  background: transparent;
  color: inherit;
  font: inherit;
  text-align: start;
  cursor: pointer;
  white-space: nowrap;
}
.penvas-ui-menu-item:hover:not([aria-disabled="true"]), .penvas-ui-menu-item[aria-expanded="true"] { background: var(--penvas-ui-soft); }
.penvas-ui-menu-item[aria-disabled="true"] { opacity: 0.4; cursor: default; }
.penvas-ui-menu-check { display: inline-flex; width: 16px; justify-content: center; }
.penvas-ui-menu-label { flex: 1; }
.penvas-ui-menu-kbd { font: inherit; font-size: 11px; opacity: 0.6; padding-left: 16px; }
.penvas-ui-submenu { position: relative; }
.penvas-ui-menu--side { position: absolute; left: calc(100% + 2px); top: -5px; z-index: 1; }
.penvas-ui-helpers { display: flex; flex-direction: column; align-items: flex-start; gap: 4px; }
.penvas-ui-helper, .penvas-ui-text-button {
  pointer-events: auto;
  padding: 6px 12px;
  border: 1px solid var(--penvas-ui-ink);
  border-radius: 4px;
  background: var(--penvas-ui-panel);
  color: inherit;
  font: inherit;
  box-shadow: var(--penvas-ui-shadow);
  cursor: pointer;
}
.penvas-ui-helper:hover, .penvas-ui-text-button:hover { box-shadow: 3px 3px 0 var(--penvas-ui-ink); }
.penvas-ui-text-button--primary { background: var(--penvas-ui-accent); border-color: var(--penvas-ui-accent); color: #fff; font-weight: 600; }
.penvas-ui-toasts { position: absolute; right: 8px; bottom: 56px; display: flex; flex-direction: column; gap: 8px; align-items: flex-end; }
.penvas-ui-toast {
  pointer-events: auto;
  display: flex;
  gap: 10px;
  width: min(360px, calc(100vw - 32px));
  padding: 10px 8px 10px 12px;
  background: var(--penvas-ui-panel);
  border: 1px solid var(--penvas-ui-ink);
  border-left-width: 4px;
  border-radius: 6px;
  box-shadow: var(--penvas-ui-shadow);
  animation: penvas-ui-toast-in 160ms ease-out;
}
.penvas-ui-toast--warning { border-left-color: #d98e04; }
.penvas-ui-toast--error { border-left-color: #d3312a; }
.penvas-ui-toast--success { border-left-color: #2e8540; }
.penvas-ui-toast-icon { padding-top: 1px; }
.penvas-ui-toast--warning .penvas-ui-toast-icon { color: #d98e04; }
.penvas-ui-toast--error .penvas-ui-toast-icon { color: #d3312a; }
.penvas-ui-toast-body { flex: 1; display: flex; flex-direction: column; gap: 4px; line-height: 1.4; }
.penvas-ui-toast-title { font-weight: 700; }
.penvas-ui-toast-actions { display: flex; gap: 6px; margin-top: 4px; }
.penvas-ui-toast-close { min-width: 26px; height: 26px; }
.penvas-ui-crash { pointer-events: auto; position: absolute; inset: 0; display: grid; place-items: center; background: rgb(255 255 255 / 70%); z-index: 10; }
.penvas-ui-crash-card {
  max-width: 420px;
  padding: 20px 24px;
  text-align: center;
  background: var(--penvas-ui-panel);
  border: 1px solid var(--penvas-ui-ink);
  border-radius: 8px;
  box-shadow: 5px 5px 0 var(--penvas-ui-ink);
}
.penvas-ui-crash-card .penvas-ui-icon { margin: 0 auto; color: var(--penvas-ui-accent); }
.penvas-ui-crash-card h2 { margin: 8px 0; font-size: 16px; }
.penvas-ui-crash-card p { margin: 0 0 16px; line-height: 1.5; }
@keyframes penvas-ui-toast-in { from { opacity: 0; transform: translateY(6px); } }
@media (prefers-reduced-motion: reduce) { .penvas-ui-toast { animation: none; } }
`;

const installed = new WeakSet<Document>();

export function installUiCss(doc: Document): void {
  if (installed.has(doc)) return;
  installed.add(doc);
  const style = doc.createElement('style');
  style.setAttribute('data-penvas-ui', '');
  style.textContent = CSS;
  doc.head.appendChild(style);
}
