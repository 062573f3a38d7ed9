// Keyboard shortcut texts ("$z", "cmd+shift+z, ctrl+y", "shift+,") and
// matching key events against them. Shortcuts are written by the keys
// printed on an English keyboard; a layout that prints other characters on
// the same keys still matches through the physical key codes.

export interface KeyCombo {
  shift: boolean;
  alt: boolean;
  ctrl: boolean;
  cmd: boolean;
  // Lower case; named keys as KeyboardEvent.key spells them ("arrowleft", " ").
  key: string;
}

const MODIFIERS: Record<string, keyof Omit<KeyCombo, 'key'>> = {
  shift: 'shift',
  '⇧': 'shift',
  alt: 'alt',
  option: 'alt',
  '⌥': 'alt',
  ctrl: 'ctrl',
  control: 'ctrl',
  '⌃': 'ctrl',
  cmd: 'cmd',
  command: 'cmd',
  meta: 'cmd',
  '⌘': 'cmd',
};

const KEY_NAMES: Record<string, string> = {
  '⌫': 'backspace',
  '↩': 'enter',
  return: 'enter',
  esc: 'escape',
  del: 'delete',
  ins: 'insert',
  left: 'arrowleft',
  right: 'arrowright',
  up: 'arrowup',
  down: 'arrowdown',
  space: ' ',
};

// Short-form modifier marks: "!z" is shift+z, "$?v" cmd+alt+v or ctrl+alt+v.
const SHORT_MARKS = new Set(['!', '?', '$']);

function splitAlternatives(kbd: string): string[] {
  const parts = kbd.split(',').map((part) => part.trim());
  const out: string[] = [];
  for (let i = 0; i < parts.length; i++) {
    const part = parts[i]!;
    // A literal comma key leaves an empty alternative behind it: "shift+,"
    // and "," split into "shift+" / "" and "" / "".
    if ((part === '' || part.endsWith('+')) && i + 1 < parts.length && parts[i + 1] === '') {
      out.push(part + ',');
      i++;
    } else if (part !== '') {
      out.push(part);
    }
  }
  return out;
}

function keyName(text: string): string {
  const lower = text.toLowerCase();
  return KEY_NAMES[lower] ?? lower;
}

function parseAlternative(text: string): KeyCombo[] {
  const combo: KeyCombo = { shift: false, alt: false, ctrl: false, cmd: false, key: '' };
  if (text.length > 1 && text.includes('+') && !/^[!?$]+\+$/.test(text)) {
    // "cmd+shift+z"; a trailing "+" names the plus key itself.
    const pieces = text.endsWith('++') ? [...text.slice(0, -2).split('+'), '+'] : text.split('+');
    const key = pieces.pop() ?? '';
    for (const piece of pieces) {
      const modifier = MODIFIERS[piece.toLowerCase()];
      if (!modifier) throw new Error(`unknown modifier "${piece}" in shortcut "${text}"`);
      combo[modifier] = true;
    }
    combo.key = keyName(key);
    return [combo];
  }
  let accel = false;
  let i = 0;
  while (i < text.length - 1 && SHORT_MARKS.has(text[i]!)) {
    const mark = text[i++];
    if (mark === '!') combo.shift = true;
    else if (mark === '?') combo.alt = true;
    else accel = true;
  }
  combo.key = keyName(text.slice(i));
  // "$" stands for the accelerator: cmd on one system, ctrl on the others.
  return accel ? [{ ...combo, cmd: true }, { ...combo, ctrl: true }] : [combo];
}

// Every key combination a shortcut text accepts.
export function parseKbd(kbd: string): KeyCombo[] {
  return splitAlternatives(kbd).flatMap(parseAlternative);
}

// Shift turns these back into the key they sit on.
const SHIFTED: Record<string, string> = {
  '<': ',', '>': '.', '?': '/', ':': ';', '"': "'", '{': '[', '}': ']', '|': '\\', _: '-', '+': '=',
  '~': '`', '!': '1', '@': '2', '#': '3', $: '4', '%': '5', '^': '6', '&': '7', '*': '8', '(': '9', ')': '0',
};

// Physical keys by the character an English layout prints on them.
const CODE_KEYS: Record<string, string> = {
  Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\', Semicolon: ';', Quote: "'",
  Backquote: '`', Comma: ',', Period: '.', Slash: '/', Space: ' ',
};

function codeKey(code: string): string | null {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  return CODE_KEYS[code] ?? null;
}

const isPrintableAscii = (key: string) => key.length === 1 && key >= ' ' && key <= '~';

export type KeyLike = Pick<KeyboardEvent, 'key' | 'code' | 'shiftKey' | 'altKey' | 'ctrlKey' | 'metaKey'>;

export function matchesCombo(event: KeyLike, combo: KeyCombo): boolean {
  if (
    event.shiftKey !== combo.shift ||
    event.altKey !== combo.alt ||
    event.ctrlKey !== combo.ctrl ||
    event.metaKey !== combo.cmd
  ) {
    return false;
  }
  let key = event.key.toLowerCase();
  if (event.shiftKey) key = SHIFTED[key] ?? key;
  if (key === combo.key) return true;
  if (isPrintableAscii(event.key)) return false;
  return codeKey(event.code) === combo.key;
}

export function matchesKbd(event: KeyLike, combos: readonly KeyCombo[]): boolean {
  return combos.some((combo) => matchesCombo(event, combo));
}

// Whether a key event belongs to a field the user types into (or to a text
// being composed); shortcuts leave those alone.
export function isTypingEvent(event: Pick<KeyboardEvent, 'target' | 'isComposing' | 'keyCode'>): boolean {
  if (event.isComposing || event.keyCode === 229) return true;
  const target = event.target as { tagName?: string; isContentEditable?: boolean; type?: string } | null;
  if (!target || typeof target.tagName !== 'string') return false;
  if (target.isContentEditable) return true;
  const tag = target.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  if (tag !== 'INPUT') return false;
  // Buttons and boxes made of an input element take no text.
  return !['button', 'checkbox', 'radio', 'range', 'submit', 'reset', 'color', 'file', 'image'].includes(target.type ?? 'text');
}

// How a shortcut reads in a tooltip ("Ctrl+Shift+Z"); this program runs on
// Linux, so the accelerator shows as Ctrl.
export function formatKbd(kbd: string): string {
  const first = parseKbd(kbd).find((c) => !c.cmd) ?? parseKbd(kbd)[0];
  if (!first) return '';
  const names: string[] = [];
  if (first.ctrl) names.push('Ctrl');
  if (first.alt) names.push('Alt');
  if (first.shift) names.push('Shift');
  if (first.cmd) names.push('Super');
  const pretty: Record<string, string> = {
    ' ': 'Space', backspace: 'Backspace', delete: 'Delete', enter: 'Enter', escape: 'Esc', insert: 'Insert',
    arrowleft: '←', arrowright: '→', arrowup: '↑', arrowdown: '↓',
  };
  names.push(pretty[first.key] ?? first.key.toUpperCase());
  return names.join('+');
}
