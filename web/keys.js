// The page's keyboard as the PC's, key for key as the window front-end
// gives it: characters as their code page 437 codes (from the key the
// user's layout produced), Enter, Esc, Backspace and the Ctrl and Alt
// combinations from the key itself, and the cursor, editing and function keys
// as 0 followed by the BIOS scan code (with Shift, Ctrl or Alt as the BIOS
// gave them). Ctrl+C and Ctrl+Break are the break; F11 and Alt+Enter are
// the page's fullscreen, Pause its pause, PrtSc and Ctrl+F5 its screenshot,
// and Tab (with or without Shift) moves the focus between its controls:
// none of them is the show's.
import { codeOf } from './code_page.js';
// The program's scan codes, written by the build from its own tables: the
// keys without a character (plain, Shift, Ctrl, Alt; the keypad without Num
// Lock arrives as these same keys), and Alt with a letter or digit.
import { ALT_SCAN_CODES, EXTENDED_KEYS } from './pc_tables.js';

// Alt with a letter or digit gives 0 and the key's scan code, by its place on
// the keyboard (KeyboardEvent.code names the place by its US label).
function altScanCode(code) {
  const key = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code ?? '');
  return key ? ALT_SCAN_CODES[(key[1] ?? key[2]).toLowerCase()] : 0;
}

const codeKey = (character) => ({ effect: 'key', key: { character, scanCode: 0 } });
const extendedKey = (scanCode) => ({ effect: 'key', key: { character: 0, scanCode } });

// What a keydown event does: {effect: 'key', key: {character, scanCode}},
// {effect: 'break'}, {effect: 'fullscreen'}, {effect: 'pause'},
// {effect: 'screenshot'}, {effect: 'focus'} (the browser moves the focus),
// or null for nothing (a lone
// modifier, a character outside code page 437). `altGraph` is the right
// Alt of many layouts, which types characters rather than Alt codes.
export function keyAction({ key, code = '', shiftKey = false, ctrlKey = false, altKey = false, altGraph = false }) {
  const alt = altKey && !altGraph;
  if (key === 'F11' || (key === 'Enter' && altKey)) return { effect: 'fullscreen' };
  if (ctrlKey && !altGraph && (key === 'Pause' || key === 'Cancel' || key === 'c' || key === 'C')) return { effect: 'break' };
  if (key === 'Pause') return { effect: 'pause' };
  if (key === 'PrintScreen' || (ctrlKey && !alt && key === 'F5')) return { effect: 'screenshot' };
  if (key === 'Tab') return { effect: 'focus' };

  if (key === 'Enter') return codeKey(ctrlKey ? 10 : 13);
  if (key === 'Escape') return codeKey(27);
  if (key === 'Backspace') return codeKey(ctrlKey ? 127 : 8);

  const codes = EXTENDED_KEYS[key];
  if (codes) return extendedKey(alt ? codes[3] : ctrlKey ? codes[2] : shiftKey ? codes[1] : codes[0]);
  if (alt) {
    const scanCode = altScanCode(code);
    return scanCode ? extendedKey(scanCode) : null;
  }
  if (ctrlKey && !altGraph) {
    const letter = /^[a-zA-Z]$/.test(key) ? key.toLowerCase().charCodeAt(0) : 0;
    return letter ? codeKey(letter - 96) : null;
  }
  if (typeof key !== 'string' || [...key].length !== 1) return null;
  const character = codeOf(key);
  return character ? codeKey(character) : null;
}
