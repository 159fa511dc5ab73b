// Keys as the PC's keyboard delivered them: a character code, or for the
// cursor, editing and function keys 0 followed by the key's scan code.

const EXTENDED_SCAN_CODES = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  F11: 133, F12: 134,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
  End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
};

const NAMED_CHARACTERS = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

// {character, scanCode} for a keydown event's key and modifiers, or null for
// a key the PC had no code for (a lone Shift, a letter outside ASCII).
export function pcKeyFor({ key, ctrlKey = false, altKey = false }) {
  if (key in EXTENDED_SCAN_CODES) return { character: 0, scanCode: EXTENDED_SCAN_CODES[key] };
  if (key in NAMED_CHARACTERS) return { character: NAMED_CHARACTERS[key], scanCode: 0 };
  if (typeof key !== 'string' || key.length !== 1 || altKey) return null;
  const code = key.charCodeAt(0);
  if (ctrlKey) {
    // Ctrl with a letter gives the control codes 1 to 26.
    const letter = key.toLowerCase().charCodeAt(0);
    return letter >= 97 && letter <= 122 ? { character: letter - 96, scanCode: 0 } : null;
  }
  return code >= 32 && code <= 126 ? { character: code, scanCode: 0 } : null;
}

// Ctrl+C raises the break request, as Ctrl-Break did.
export function isBreak({ key, ctrlKey = false }) {
  return ctrlKey && (key === 'c' || key === 'C' || key === 'Pause' || key === 'Cancel');
}
