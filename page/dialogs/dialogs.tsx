// The four dialogs in their stacking order, the last on top.
import type { PageState } from '../state/page-state.js';
import { AboutDialog } from './about-dialog.js';
import { HighResPrompt } from './highres-prompt.js';
import { ImageSavedDialog } from './image-saved-dialog.js';
import { SettingsDialog } from './settings-dialog.js';

export function Dialogs({ state }: { state: PageState }) {
  return (
    <>
      <SettingsDialog state={state} />
      <AboutDialog state={state} />
      <ImageSavedDialog state={state} />
      <HighResPrompt state={state} />
    </>
  );
}
