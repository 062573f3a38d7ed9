// The native open panel for the output folder and the config file (desktop
// mode only; the dialog hides the buttons in a browser).
import { errorText } from '../errors.js';
import { open, type OpenDialogOptions } from '../shell/dialog.js';
import type { PageState } from '../state/page-state.js';
import { setConfigPath, setOutputFolder } from './settings-actions.js';

export function folderPickerOptions(outputFolder: string): OpenDialogOptions {
  const options: OpenDialogOptions = { multiple: false, directory: true, title: 'Choose output folder' };
  const start = outputFolder.trim();
  if (start !== '') options.defaultPath = start;
  return options;
}

export function configPickerOptions(configPath: string): OpenDialogOptions {
  const options: OpenDialogOptions = {
    multiple: false,
    title: 'Choose config file',
    filters: [{ name: 'JSON', extensions: ['json'] }],
  };
  const start = configPath.trim();
  if (start !== '') options.defaultPath = start;
  return options;
}

export async function chooseOutputFolder(state: PageState): Promise<void> {
  let chosen: unknown;
  try {
    chosen = await open(folderPickerOptions(state.outputFolder.value));
  } catch (failure) {
    state.status.value = `Could not open folder picker: ${errorText(failure)}`;
    return;
  }
  if (typeof chosen === 'string' && chosen !== '') setOutputFolder(state, chosen);
}

export async function chooseConfigFile(state: PageState): Promise<void> {
  let chosen: unknown;
  try {
    chosen = await open(configPickerOptions(state.configPath.value));
  } catch (failure) {
    state.status.value = `Could not open file picker: ${errorText(failure)}`;
    return;
  }
  if (typeof chosen === 'string' && chosen !== '') setConfigPath(state, chosen);
}
