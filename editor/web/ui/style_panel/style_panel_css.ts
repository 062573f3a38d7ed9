// The panel's look, installed once per document. It follows the editor's
// colour scheme (light or dark), not the page around the canvas.
const CSS = `
.penvas-style-root {
  display: flex;
  flex-direction: column;
  align-items: flex-end;
  gap: 4px;
  pointer-events: auto;
  --sp-bg: #ffffff;
  --sp-ink: #2d2d2d;
  --sp-muted: #7b7f86;
  --sp-hover: #eef0f3;
  --sp-pressed: #e2e8f6;
  --sp-accent: #3182ed;
  --sp-divider: #e8e9eb;
}
.penvas-style-root[data-color-scheme='dark'] {
  --sp-bg: #212529;
  --sp-ink: #f2f2f2;
  --sp-muted: #9aa0a6;
  --sp-hover: #2f343a;
  --sp-pressed: #26344d;
  --sp-divider: #33383e;
  --sp-shadow: 0 0 0 1px rgba(255, 255, 255, 0.08), 0 6px 16px rgba(0, 0, 0, 0.4);
}
.penvas-style-panel, .penvas-style-toggle {
  box-shadow: var(--sp-shadow, 0 0 0 1px rgba(0, 0, 0, 0.08), 0 2px 4px rgba(0, 0, 0, 0.08), 0 6px 16px rgba(0, 0, 0, 0.1));
}
.penvas-style-root .penvas-style-toggle { width: 40px; height: 40px; border-radius: 10px; background: var(--sp-bg); }
.penvas-style-root .penvas-style-toggle[aria-pressed='true'] { color: var(--sp-accent); box-shadow: 0 0 0 2px var(--sp-accent); }
.penvas-style-panel {
  box-sizing: border-box;
  width: 160px;
  padding: 4px;
  border-radius: 10px;
  background: var(--sp-bg);
  color: var(--sp-ink);
  font: 12px/1.3 system-ui, -apple-system, 'Segoe UI', Roboto, Ubuntu, Cantarell, sans-serif;
  user-select: none;
  -webkit-user-select: none;
}
.penvas-style-panel[data-disabled='true'] { opacity: 0.55; }
.penvas-style-root *, .penvas-style-root *::before, .penvas-style-root *::after { box-sizing: border-box; }
.penvas-style-section { padding: 2px 0; }
.penvas-style-section + .penvas-style-section { border-top: 1px solid var(--sp-divider); }
.penvas-style-swatches, .penvas-style-row {
  display: grid;
  grid-template-columns: repeat(4, 36px);
  gap: 2px 2px;
  justify-content: center;
}
.penvas-style-menu {
  margin-top: 2px;
  padding-top: 2px;
  border-top: 1px dashed var(--sp-divider);
}
.penvas-style-button {
  position: relative;
  display: inline-flex;
  align-items: center;
  justify-content: center;
  width: 36px;
  height: 36px;
  margin: 0;
  padding: 0;
  border: none;
  border-radius: 8px;
  background: transparent;
  color: var(--sp-ink);
  cursor: pointer;
  font: inherit;
}
.penvas-style-button:hover:not(:disabled) { background: var(--sp-hover); }
.penvas-style-button[aria-pressed='true'] { background: var(--sp-pressed); color: var(--sp-accent); }
.penvas-style-button:focus-visible { outline: 2px solid var(--sp-accent); outline-offset: -2px; }
.penvas-style-button:disabled { cursor: default; }
.penvas-style-swatch-dot {
  display: block;
  width: 18px;
  height: 18px;
  border-radius: 50%;
  box-shadow: inset 0 0 0 1px rgba(0, 0, 0, 0.12);
}
.penvas-style-swatch[aria-pressed='true'] { background: var(--sp-pressed); }
.penvas-style-swatch[aria-pressed='true'] .penvas-style-swatch-dot { box-shadow: 0 0 0 2px var(--sp-bg), 0 0 0 4px var(--sp-accent); width: 16px; height: 16px; }
.penvas-style-caret {
  position: absolute;
  right: 3px;
  bottom: 5px;
  border: 3px solid transparent;
  border-top-color: currentColor;
  opacity: 0.6;
}
.penvas-style-text { font-size: 10px; }
.penvas-style-mixed {
  padding: 2px 8px 0;
  color: var(--sp-muted);
  font-size: 11px;
  font-style: italic;
}
.penvas-style-opacity { padding: 4px 8px 2px; }
.penvas-style-opacity input {
  display: block;
  width: 100%;
  margin: 0;
  accent-color: var(--sp-accent);
  cursor: pointer;
}
`;

export function installStylePanelCss(doc: Document): void {
  if (doc.getElementById('penvas-style-panel-css')) return;
  const style = doc.createElement('style');
  style.id = 'penvas-style-panel-css';
  style.textContent = CSS;
  doc.head.appendChild(style);
}
