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

// The BIOS scan codes of a key that has no character: plain, Shift, Ctrl, Alt
// (the program's own, key for key: test/tables.test.mjs holds them to it).
// The keypad without Num Lock arrives as these same keys.
export const EXTENDED_KEYS = {
  ArrowUp: [72, 72, 141, 152], ArrowDown: [80, 80, 145, 160], ArrowLeft: [75, 75, 115, 155],
  ArrowRight: [77, 77, 116, 157], Home: [71, 71, 119, 151], End: [79, 79, 117, 159],
  PageUp: [73, 73, 132, 153], PageDown: [81, 81, 118, 161], Insert: [82, 82, 146, 162],
  Delete: [83, 83, 147, 163], F1: [59, 84, 94, 104], F2: [60, 85, 95, 105],
  F3: [61, 86, 96, 106], F4: [62, 87, 97, 107], F5: [63, 88, 98, 108],
  F6: [64, 89, 99, 109], F7: [65, 90, 100, 110], F8: [66, 91, 101, 111],
  F9: [67, 92, 102, 112], F10: [68, 93, 103, 113], F12: [134, 136, 138, 140],
};

// Alt with a letter or digit gives 0 and the key's scan code, by its place on the keyboard.
const LETTER_ROWS = 'qwertyuiop....asdfghjkl.....zxcvbnm';

function altScanCode(code) {
  const letter = /^Key([A-Z])$/.exec(code ?? '');
  if (letter) return 16 + LETTER_ROWS.indexOf(letter[1].toLowerCase());
  const digit = /^Digit([0-9])$/.exec(code ?? '');
  if (digit) return digit[1] === '0' ? 129 : 119 + Number(digit[1]);
  return 0;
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
