// What the style panel offers for each style: the values in the order shown,
// their icons and message keys (texts from the editor's message lookup). A style appears only while the selection or
// the current tool's shape type has it (the core says which).
import type { PaletteColor } from '../../host/types';

export interface StyleOption {
  value: string;
  label: string;
  icon?: string;
}

export interface StylePicker {
  style: string;
  label: string;
  // Shown as a row of buttons.
  inline: StyleOption[];
  // Behind a menu button at the end of the row (or as the only control).
  menu?: StyleOption[];
}

const option = (prefix: string, value: string, icon?: string): StyleOption => ({
  value,
  label: `${prefix}-style.${value}`,
  ...(icon === undefined ? {} : { icon }),
});

// The swatches: the core's palette in its order (each colour as strokes
// take it, light and dark), without white (alt+t reaches it).
export function swatchesOf(palette: readonly PaletteColor[]): PaletteColor[] {
  return palette.filter((color) => color.name !== 'white');
}

export const OPACITY_STEPS = [0.1, 0.25, 0.5, 0.75, 1] as const;

export const COLOR_STYLE = 'penvas:color';

const SIZE_ICONS: Record<string, string> = { s: 'size-small', m: 'size-medium', l: 'size-large', xl: 'size-extra-large' };
const TEXT_ALIGN_ICONS: Record<string, string> = { start: 'text-align-left', middle: 'text-align-center', end: 'text-align-right' };
const GEO_KINDS = [
  'rectangle', 'ellipse', 'triangle', 'diamond', 'pentagon', 'hexagon', 'octagon', 'star', 'rhombus', 'rhombus-2',
  'oval', 'trapezoid', 'arrow-right', 'arrow-left', 'arrow-up', 'arrow-down', 'x-box', 'check-box', 'cloud', 'heart',
];
// No "pipe": the panel does not offer it.
const ARROWHEADS = ['none', 'arrow', 'triangle', 'square', 'dot', 'diamond', 'inverted', 'bar'];
const arrowheadIcon = (head: string) => (head === 'inverted' ? 'arrowhead-triangle-inverted' : `arrowhead-${head}`);

// In display order, grouped as the panel shows them.
export const PICKERS: StylePicker[] = [
  {
    style: 'penvas:fill',
    label: 'style-panel.fill',
    inline: ['none', 'semi', 'solid'].map((v) => option('fill', v, `fill-${v}`)),
    menu: ['pattern', 'lined-fill', 'fill'].map((v) => option('fill', v, `fill-${v}`)),
  },
  { style: 'penvas:dash', label: 'style-panel.dash', inline: ['draw', 'dashed', 'dotted', 'solid'].map((v) => option('dash', v, `dash-${v}`)) },
  { style: 'penvas:size', label: 'style-panel.size', inline: ['s', 'm', 'l', 'xl'].map((v) => option('size', v, SIZE_ICONS[v])) },
  { style: 'penvas:font', label: 'style-panel.font', inline: ['draw', 'sans', 'serif', 'mono'].map((v) => option('font', v, `font-${v}`)) },
  {
    style: 'penvas:textAlign',
    label: 'style-panel.align',
    inline: ['start', 'middle', 'end'].map((v) => option('align', v, TEXT_ALIGN_ICONS[v])),
  },
  {
    style: 'penvas:horizontalAlign',
    label: 'style-panel.label-align',
    inline: ['start', 'middle', 'end'].map((v) => option('align', v, `horizontal-align-${v}`)),
  },
  {
    style: 'penvas:verticalAlign',
    label: 'style-panel.vertical-align',
    inline: [],
    menu: ['start', 'middle', 'end'].map((v) => option('verticalAlign', v, `vertical-align-${v}`)),
  },
  { style: 'penvas:geo', label: 'style-panel.geo', inline: [], menu: GEO_KINDS.map((v) => option('geo', v, `geo-${v}`)) },
  { style: 'penvas:arrowKind', label: 'style-panel.arrow-kind', inline: ['arc', 'elbow'].map((v) => option('arrowKind', v, `arrow-${v}`)) },
  {
    style: 'penvas:arrowheadStart',
    label: 'style-panel.arrowhead-start',
    inline: [],
    menu: ARROWHEADS.map((v) => option('arrowheadStart', v, arrowheadIcon(v))),
  },
  {
    style: 'penvas:arrowheadEnd',
    label: 'style-panel.arrowhead-end',
    inline: [],
    menu: ARROWHEADS.map((v) => option('arrowheadEnd', v, arrowheadIcon(v))),
  },
  { style: 'penvas:redact', label: 'style-panel.redact', inline: ['pixelate', 'blur', 'solid'].map((v) => option('redact', v, `redact-${v}`)) },
  { style: 'penvas:spline', label: 'style-panel.spline', inline: ['line', 'cubic'].map((v) => option('spline', v, `spline-${v}`)) },
];

// With the select tool and nothing selected, these show the next shapes' styles.
export const IDLE_SELECT_STYLES = ['penvas:color', 'penvas:dash', 'penvas:fill', 'penvas:size'];

// Tools that draw nothing with styles: the panel shows but cannot be used.
export const STYLELESS_TOOLS = new Set(['hand', 'zoom', 'eraser', 'laser']);
