// The native open panel, through the shell's dialog service.
import { invoke } from './core.js';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
  recursive?: boolean;
  canCreateDirectories?: boolean;
}

// Resolves to the chosen path, or null when the user cancels.
export async function open(options: OpenDialogOptions = {}): Promise<string | null> {
  if (typeof options === 'object') Object.freeze(options);
  return invoke<string | null>('plugin:dialog|open', { options });
}
