export { mountStylePanel, type MountedStylePanel, type StylePanelOptions } from './style_panel';
export { STYLE_PANEL_MESSAGES, type StylePanelMessageKey } from './messages';
