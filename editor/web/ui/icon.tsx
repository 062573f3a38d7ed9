// One icon of the editor's sprite, drawn in the current text colour. The
// sprite is part of the script (tools/icon-sprite.mjs writes it) and is put
// into the document once: an icon addressed by a file would be fetched and
// parsed again for every icon on a page that keeps no cache of its files.
import { ICON_SPRITE } from '../generated/icon_sprite';

const SPRITE_HOLDER_ID = 'penvas-icon-sprite';
const ICON_ID_PREFIX = 'penvas-icon-';

export function installIconSprite(doc: Document): void {
  if (doc.getElementById(SPRITE_HOLDER_ID)) return;
  const holder = doc.createElement('div');
  holder.id = SPRITE_HOLDER_ID;
  holder.hidden = true;
  holder.setAttribute('aria-hidden', 'true');
  // Markup of the build's own making, never of the user's.
  holder.innerHTML = ICON_SPRITE;
  doc.body.append(holder);
}

// The address of one icon within the document.
export function iconUrl(name: string): string {
  return `#${ICON_ID_PREFIX}${name}`;
}

export function Icon({ name, size = 18 }: { name: string; size?: number }) {
  return (
    <svg class="penvas-icon" width={size} height={size} aria-hidden="true" focusable="false">
      <use href={iconUrl(name)} />
    </svg>
  );
}
