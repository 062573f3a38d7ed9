// One icon of the editor's sprite, drawn in the current text colour. The
// sprite ships with the page (tools/icon-sprite.mjs writes it), so the
// address is relative to the page and nothing is fetched from elsewhere.
export const ICON_SPRITE_URL = 'assets/icons/icons.svg';

// The address of one icon: the sprite followed by "#" and the icon's name.
export function iconUrl(name: string): string {
  return `${ICON_SPRITE_URL}#${name}`;
}

export function Icon({ name, size = 18 }: { name: string; size?: number }) {
  return (
    <svg class="penvas-icon" width={size} height={size} aria-hidden="true" focusable="false">
      <use href={iconUrl(name)} />
    </svg>
  );
}
