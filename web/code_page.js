// Code page 437, the PC's character set: the character each code 0-255
// shows on the text screen, and the code of a character typed on the page.
// The glyphs are the program's, written by the build from its own table.
import { CODE_PAGE_437 } from './pc_tables.js';

// What a text-screen cell holding `code` shows.
export function characterOf(code) {
  return CODE_PAGE_437[code];
}

// The code of a typed character, printable ASCII or the upper half; 0 when it has none.
export function codeOf(character) {
  const point = character.codePointAt(0);
  if (point >= 32 && point < 127) return point;
  const at = CODE_PAGE_437.indexOf(character, 128);
  return at < 128 ? 0 : at;
}
