export { mountStylePanel, type MountedStylePanel, type StylePanelOptions } from './style_panel';
