// The style panel at the top right of the canvas: colour swatches and
// opacity, then one row per style the selection (or the current tool's
// shapes) has. A pick goes to the core in one call, which applies it to the
// selection and to the next shapes and sets its own undo mark.
import { signal, type Signal } from '@preact/signals';
import { render } from 'preact';
import { useState } from 'preact/hooks';

import { sameJson } from '../../canvas/same_json';
import type { PenvasEditor } from '../../host/core';
import type { PaletteColor, PenvasRecord } from '../../host/types';
import { Icon } from '../icon';
import { createTranslator, type MessageTable } from '../messages/messages';
import { readPanelState, type PanelState, type SharedValue } from './panel_state';
import {
  COLOR_STYLE,
  OPACITY_STEPS,
  PICKERS,
  swatchesOf,
  type StyleOption,
  type StylePicker,
} from './sections';
import { installStylePanelCss } from './style_panel_css';

export interface StylePanelOptions {
  // Texts laid over the English ones (another language).
  messages?: MessageTable;
}

export interface MountedStylePanel {
  // Reads the core again now (the panel does so by itself on changes).
  update(): void;
  // Puts the keyboard on the panel (which unfolds it); false when it shows nothing.
  focus(): boolean;
  dispose(): void;
}

interface Actions {
  chooseStyle(style: string, value: string, accelerator: boolean): void;
  chooseOpacity(opacity: number, accelerator: boolean): void;
  text(key: string): string;
}

export function mountStylePanel(host: HTMLElement, editor: PenvasEditor, options: StylePanelOptions = {}): MountedStylePanel {
  installStylePanelCss(host.ownerDocument);
  let toolId = editor.call('getCurrentToolId');
  const state = signal<PanelState | null>(null);
  let disposed = false;
  let scheduled = false;
  // Shapes whose changes can change what the panel shows.
  let selected = new Set<string>();

  const update = () => {
    scheduled = false;
    if (disposed) return;
    const start = performance.now();
    try {
      state.value = readPanelState(editor, toolId);
      selected = new Set(editor.call('getSelectedShapeIds'));
    } catch (error) {
      console.warn('[penvas] the style panel could not read the styles', error);
      state.value = null;
    }
    host.dataset.updateMs = (performance.now() - start).toFixed(2);
  };
  // Changes come in bursts (one per record); one read after the burst.
  const schedule = () => {
    if (scheduled || disposed) return;
    scheduled = true;
    queueMicrotask(update);
  };

  const report = (error: unknown) => console.warn('[penvas] the style was refused', error);
  const actions: Actions = {
    chooseStyle(style, value, accelerator) {
      try {
        editor.call('chooseStyle', { style, value, accelerator });
      } catch (error) {
        report(error);
      }
    },
    chooseOpacity(opacity, accelerator) {
      try {
        editor.call('chooseOpacity', { opacity, accelerator });
      } catch (error) {
        report(error);
      }
    },
    text: createTranslator(options.messages),
  };

  const offTool = editor.on('tool', (payload) => {
    const id = (payload as { id?: unknown } | null)?.id;
    if (typeof id !== 'string' || id === toolId) return;
    toolId = id;
    schedule();
  });

  const unsubscribe = editor.subscribe((change) => {
    const relevant = (record: { typeName: string; id: string }) =>
      record.typeName === 'instance' ||
      record.typeName === 'instance_page_state' ||
      // The user's record follows the colour scheme, which the swatches show.
      record.typeName === 'user' ||
      selected.has(record.id);
    // A selected shape that only moved shows the same styles: a drag
    // changes it on every frame, and reading the panel's values again each
    // time took part of that frame.
    const restyled = ([before, after]: [PenvasRecord, PenvasRecord]) =>
      after.typeName !== 'shape' ||
      before.type !== after.type ||
      before.opacity !== after.opacity ||
      !sameJson(before.props, after.props);
    const { added, updated, removed } = change.changes;
    if (
      Object.values(updated).some((pair) => relevant(pair[1]) && restyled(pair)) ||
      Object.values(added).some(relevant) ||
      Object.values(removed).some(relevant)
    ) {
      schedule();
    }
  });
  // The palette is the core's and never changes: read once.
  let swatches: PaletteColor[] = [];
  try {
    swatches = swatchesOf(editor.call('getPaletteColors'));
  } catch (error) {
    console.warn('[penvas] the style panel could not read the palette', error);
  }
  render(<StylePanel state={state} swatches={swatches} actions={actions} />, host);
  update();

  return {
    update,
    focus() {
      // Focus unfolds the panel; its controls exist from the next render.
      const toggle = host.querySelector<HTMLElement>('.penvas-style-toggle');
      toggle?.focus();
      return toggle !== null;
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      unsubscribe();
      offTool();
      render(null, host);
    },
  };
}

// Folded, the panel is one small button in the corner, so that it hides
// nothing of the drawing next to the screenshot; it unfolds while the
// pointer or the keyboard is on it, or stays unfolded once the button is
// pressed.
function StylePanel({ state, swatches, actions }: { state: Signal<PanelState | null>; swatches: readonly PaletteColor[]; actions: Actions }) {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const [pinned, setPinned] = useState(false);
  const current = state.value;
  if (current === null || Object.keys(current.styles).length === 0) return null;
  const { styles, disabled, dark } = current;
  const color = styles[COLOR_STYLE];
  const open = hovered || focused || pinned;
  const title = actions.text('style-panel.title');
  const shownColor = color?.type === 'shared' ? swatches.find((swatch) => swatch.name === color.value) : undefined;
  return (
    <div
      class="penvas-style-root"
      data-color-scheme={dark ? 'dark' : 'light'}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      onFocusIn={() => setFocused(true)}
      onFocusOut={(e) => setFocused((e.currentTarget as HTMLElement).contains(e.relatedTarget as Node | null))}
    >
      <button
        type="button"
        class="penvas-style-button penvas-style-toggle"
        aria-label={title}
        title={title}
        aria-expanded={open}
        aria-pressed={pinned}
        onMouseDown={keepCanvasFocus}
        onClick={() => setPinned(!pinned)}
      >
        {shownColor ? (
          <span class="penvas-style-swatch-dot" style={{ background: dark ? shownColor.dark : shownColor.light }} />
        ) : (
          <Icon name="color" />
        )}
      </button>
      {open && (
        <div
          class="penvas-style-panel"
          role="region"
          aria-label={title}
          data-disabled={disabled ? 'true' : undefined}
          data-testid="style-panel"
        >
          {color && (
            <section class="penvas-style-section">
              <Swatches swatches={swatches} value={color} disabled={disabled} dark={dark} actions={actions} />
              <OpacitySlider opacity={current.opacity} disabled={disabled} actions={actions} />
            </section>
          )}
          {PICKERS.filter((picker) => styles[picker.style]).map((picker) => (
            <PickerRow key={picker.style} picker={picker} value={styles[picker.style]!} disabled={disabled} actions={actions} />
          ))}
        </div>
      )}
    </div>
  );
}

// Mouse presses leave the keyboard with the canvas, so that the shortcuts
// (undo above all) keep working after a pick; Tab still reaches the panel.
const keepCanvasFocus = (e: MouseEvent) => e.preventDefault();

// Arrow keys, Home and End move between the buttons of one group; Tab
// leaves it (one stop per group: the pressed button, else the first).
function onGroupKeyDown(e: KeyboardEvent) {
  const group = e.currentTarget as HTMLElement;
  const buttons = [...group.querySelectorAll<HTMLButtonElement>(':scope > button')];
  const at = buttons.indexOf(e.target as HTMLButtonElement);
  if (at < 0) return;
  let next = at;
  if (e.key === 'ArrowRight' || e.key === 'ArrowDown') next = (at + 1) % buttons.length;
  else if (e.key === 'ArrowLeft' || e.key === 'ArrowUp') next = (at - 1 + buttons.length) % buttons.length;
  else if (e.key === 'Home') next = 0;
  else if (e.key === 'End') next = buttons.length - 1;
  else return;
  e.preventDefault();
  e.stopPropagation();
  buttons[next]!.focus();
}

// The group's one tab stop: the pressed value when the group shows it,
// else the first one.
function tabStopOf(values: string[], value: SharedValue): string | undefined {
  return value.type === 'shared' && values.includes(value.value ?? '') ? value.value : values[0];
}

function MixedNote({ value, actions }: { value: SharedValue; actions: Actions }) {
  if (value.type !== 'mixed') return null;
  return <div class="penvas-style-mixed">{actions.text('style-panel.mixed')}</div>;
}

function Swatches({
  swatches,
  value,
  disabled,
  dark,
  actions,
}: {
  swatches: readonly PaletteColor[];
  value: SharedValue;
  disabled: boolean;
  dark: boolean;
  actions: Actions;
}) {
  const colors = swatches.map((swatch) => swatch.name);
  return (
    <>
      <MixedNote value={value} actions={actions} />
      <div class="penvas-style-swatches" role="group" aria-label={actions.text('style-panel.color')} onKeyDown={onGroupKeyDown}>
        {swatches.map(({ name: color, light, dark: onDark }) => {
          const label = actions.text(`color-style.${color}`);
          const pressed = value.type === 'shared' && value.value === color;
          return (
            <button
              key={color}
              type="button"
              class="penvas-style-button penvas-style-swatch"
              aria-label={label}
              title={label}
              aria-pressed={pressed}
              disabled={disabled}
              tabIndex={color === tabStopOf(colors, value) ? 0 : -1}
              data-value={color}
              onMouseDown={keepCanvasFocus}
              onClick={(e) => actions.chooseStyle(COLOR_STYLE, color, e.ctrlKey || e.metaKey)}
            >
              <span class="penvas-style-swatch-dot" style={{ background: dark ? onDark : light }} />
            </button>
          );
        })}
      </div>
    </>
  );
}

function OpacitySlider({ opacity, disabled, actions }: { opacity: PanelState['opacity']; disabled: boolean; actions: Actions }) {
  // The nearest step; a mixed opacity shows at full.
  const value = opacity.type === 'shared' ? (opacity.value ?? 1) : 1;
  let step = OPACITY_STEPS.length - 1;
  OPACITY_STEPS.forEach((s, i) => {
    if (Math.abs(s - value) < Math.abs(OPACITY_STEPS[step]! - value)) step = i;
  });
  const percent = (i: number) => `${Math.round(OPACITY_STEPS[i]! * 100)}%`;
  const valueText = opacity.type === 'mixed' ? actions.text('style-panel.mixed') : percent(step);
  return (
    <div class="penvas-style-opacity">
      <input
        type="range"
        min={0}
        max={OPACITY_STEPS.length - 1}
        step={1}
        value={step}
        disabled={disabled}
        aria-label={actions.text('style-panel.opacity')}
        aria-valuetext={valueText}
        title={`${actions.text('style-panel.opacity')} ${valueText}`}
        onInput={(e) => {
          const index = Number((e.currentTarget as HTMLInputElement).value);
          const next = OPACITY_STEPS[index];
          if (next !== undefined) actions.chooseOpacity(next, false);
        }}
      />
    </div>
  );
}

function OptionButton({
  option,
  style,
  value,
  tabStop,
  disabled,
  actions,
  onChosen,
}: {
  option: StyleOption;
  style: string;
  value: SharedValue;
  tabStop: string | undefined;
  disabled: boolean;
  actions: Actions;
  onChosen?: () => void;
}) {
  const label = actions.text(option.label);
  return (
    <button
      type="button"
      class="penvas-style-button"
      aria-label={label}
      title={label}
      aria-pressed={value.type === 'shared' && value.value === option.value}
      disabled={disabled}
      tabIndex={option.value === tabStop ? 0 : -1}
      data-value={option.value}
      onMouseDown={keepCanvasFocus}
      onClick={(e) => {
        actions.chooseStyle(style, option.value, e.ctrlKey || e.metaKey);
        onChosen?.();
      }}
    >
      {option.icon ? <Icon name={option.icon} /> : <span class="penvas-style-text">{label}</span>}
    </button>
  );
}

function PickerRow({ picker, value, disabled, actions }: { picker: StylePicker; value: SharedValue; disabled: boolean; actions: Actions }) {
  const [open, setOpen] = useState(false);
  const menu = picker.menu ?? [];
  const inlineValues = picker.inline.map((o) => o.value);
  const menuValues = menu.map((o) => o.value);
  // The menu's button shows the current value when it is one of the menu's.
  const inMenu = menu.find((o) => value.type === 'shared' && o.value === value.value);
  const shown = inMenu ?? menu[0];
  const menuLabel = picker.inline.length > 0 ? actions.text('style-panel.fill-extra') : actions.text(picker.label);
  // The menu button is the row's tab stop when it holds the value, or is all
  // the row has.
  const menuIsStop = inMenu !== undefined || inlineValues.length === 0;
  const rowStop = menuIsStop ? undefined : tabStopOf(inlineValues, value);
  return (
    <section class="penvas-style-section">
      <MixedNote value={value} actions={actions} />
      <div class="penvas-style-row" role="group" aria-label={actions.text(picker.label)} onKeyDown={onGroupKeyDown} data-style={picker.style}>
        {picker.inline.map((option) => (
          <OptionButton
            key={option.value}
            option={option}
            style={picker.style}
            value={value}
            tabStop={rowStop}
            disabled={disabled}
            actions={actions}
          />
        ))}
        {shown && (
          <button
            type="button"
            class="penvas-style-button penvas-style-menu-button"
            aria-label={menuLabel}
            title={inMenu ? `${menuLabel}: ${actions.text(inMenu.label)}` : menuLabel}
            aria-haspopup="true"
            aria-expanded={open}
            aria-pressed={picker.inline.length > 0 ? inMenu !== undefined : undefined}
            disabled={disabled}
            tabIndex={menuIsStop ? 0 : -1}
            onMouseDown={keepCanvasFocus}
            onClick={() => setOpen(!open)}
          >
            {shown.icon ? <Icon name={shown.icon} /> : null}
            <span class="penvas-style-caret" aria-hidden="true" />
          </button>
        )}
      </div>
      {open && (
        <div
          class="penvas-style-row penvas-style-menu"
          role="group"
          aria-label={menuLabel}
          onKeyDown={(e) => {
            if (e.key === 'Escape') {
              e.stopPropagation();
              setOpen(false);
              return;
            }
            onGroupKeyDown(e);
          }}
        >
          {menu.map((option) => (
            <OptionButton
              key={option.value}
              option={option}
              style={picker.style}
              value={value}
              tabStop={tabStopOf(menuValues, value)}
              disabled={disabled}
              actions={actions}
              onChosen={() => setOpen(false)}
            />
          ))}
        </div>
      )}
    </section>
  );
}
