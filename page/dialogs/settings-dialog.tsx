// Settings: output folder, image src prefix, export format and the optional
// config file. Every edit is kept at once; there is nothing to apply.
import type { ComponentChildren } from 'preact';

import { FolderIcon } from '../icons.js';
import { loadConfigFile } from '../settings/config-file.js';
import { EXPORT_FORMATS } from '../settings/export-format.js';
import { chooseConfigFile, chooseOutputFolder } from '../settings/pickers.js';
import { setConfigPath, setFormat, setImgSrcPrefix, setOutputFolder } from '../settings/settings-actions.js';
import type { PageState } from '../state/page-state.js';
import { DialogFrame } from './dialog-frame.js';

export function SettingsDialog({ state }: { state: PageState }) {
  if (!state.settingsOpen.value) return null;
  const close = () => (state.settingsOpen.value = false);
  const desktop = state.desktop;

  return (
    <DialogFrame name="Settings" closeButton onDismiss={close}>
      <h2 class="sa-about-title">Settings</h2>

      <h3>Output folder</h3>
      <p>Where annotated screenshots are saved. Leave empty to use the browser download flow instead.</p>
      <TextField
        label="Output folder"
        value={state.outputFolder.value}
        placeholder="~/Pictures/screenshots"
        onInput={(value) => setOutputFolder(state, value)}
      >
        {desktop && (
          <PickerButton label="Choose output folder" tooltip="Choose folder…" onPick={() => chooseOutputFolder(state)} />
        )}
      </TextField>

      <h3>Image src prefix</h3>
      <p>
        Prepended to the filename in the markdown snippet shown after saving (e.g. <code>/img/posts/</code>).
      </p>
      <TextField
        label="Image src prefix"
        value={state.imgSrcPrefix.value}
        placeholder="/img/posts/"
        onInput={(value) => setImgSrcPrefix(state, value)}
      />

      <h3>Export format</h3>
      <p>Format used when saving or downloading annotated screenshots.</p>
      <div class="sa-segment" role="group" aria-label="Export format">
        {EXPORT_FORMATS.map((format) => {
          const active = state.format.value === format;
          return (
            <button
              type="button"
              key={format}
              class={active ? 'sa-segment-btn sa-segment-btn--active' : 'sa-segment-btn'}
              aria-pressed={active}
              onClick={() => setFormat(state, format)}
            >
              {format.toUpperCase()}
            </button>
          );
        })}
      </div>

      <h3>Config file (optional)</h3>
      <p>
        JSON with <code>outputFolder</code> and <code>imgSrcPrefix</code>. Use "Reload config" to overwrite the fields
        above — handy for switching between projects.
      </p>
      <TextField
        label="Config file"
        value={state.configPath.value}
        placeholder="/path/to/content-dirs.json"
        onInput={(value) => setConfigPath(state, value)}
      >
        {desktop && (
          <PickerButton label="Choose config file" tooltip="Choose file…" onPick={() => chooseConfigFile(state)} />
        )}
      </TextField>
      {desktop && state.configPath.value.trim() !== '' && (
        <button type="button" class="sa-button sa-reload-config" onClick={() => void loadConfigFile(state)}>
          Reload config
        </button>
      )}

      <div class="sa-about-actions">
        <button type="button" class="sa-button" onClick={close}>
          Close
        </button>
      </div>
    </DialogFrame>
  );
}

interface TextFieldProps {
  label: string;
  value: string;
  placeholder: string;
  onInput: (value: string) => void;
  children?: ComponentChildren;
}

function TextField(props: TextFieldProps) {
  return (
    <div class="sa-field">
      <input
        type="text"
        class="sa-input sa-input--block"
        aria-label={props.label}
        value={props.value}
        placeholder={props.placeholder}
        spellcheck={false}
        autocomplete="off"
        autocapitalize="off"
        ref={turnOffAutocorrect}
        onInput={(event) => props.onInput(event.currentTarget.value)}
      />
      {props.children}
    </div>
  );
}

// Browsers that model `autocorrect` as a boolean property turn the text
// "off" into true, so it is set as the attribute itself.
function turnOffAutocorrect(input: HTMLInputElement | null): void {
  input?.setAttribute('autocorrect', 'off');
}

function PickerButton(props: { label: string; tooltip: string; onPick: () => Promise<void> }) {
  return (
    <button
      type="button"
      class="sa-input-icon"
      aria-label={props.label}
      title={props.tooltip}
      onClick={() => void props.onPick()}
    >
      <FolderIcon />
    </button>
  );
}
