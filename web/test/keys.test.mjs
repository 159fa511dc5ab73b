// The page's keyboard: browser keys to what the PC's keyboard gave.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './harness.mjs';

const { keyAction } = await pageModule('keys.js');

const code = (character) => ({ effect: 'key', key: { character, scanCode: 0 } });
const extended = (scanCode) => ({ effect: 'key', key: { character: 0, scanCode } });

test('characters are their code page 437 codes', () => {
  const cases = [
    [{ key: 'a', code: 'KeyA' }, code(97)],
    [{ key: 'A', code: 'KeyA', shiftKey: true }, code(65)],
    [{ key: ' ', code: 'Space' }, code(32)],
    [{ key: '~' }, code(126)],
    [{ key: '8', code: 'Numpad8' }, code(56)],  // the keypad with Num Lock types digits
    [{ key: 'é' }, code(130)],
    [{ key: 'ß' }, code(225)],
    [{ key: '░' }, code(176)],
    [{ key: '\u00A0' }, code(255)],
    [{ key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, altGraph: true }, code(64)],  // AltGr types
  ];
  for (const [event, expected] of cases) assert.deepEqual(keyAction(event), expected, JSON.stringify(event));
});

test('Enter, Esc, Backspace and Ctrl with a letter give their control codes', () => {
  const cases = [
    [{ key: 'Enter' }, code(13)],
    [{ key: 'Enter', ctrlKey: true }, code(10)],
    [{ key: 'Escape' }, code(27)],
    [{ key: 'Backspace' }, code(8)],
    [{ key: 'Backspace', ctrlKey: true }, code(127)],
    [{ key: 'a', ctrlKey: true }, code(1)],
    [{ key: 'Z', ctrlKey: true, shiftKey: true }, code(26)],
  ];
  for (const [event, expected] of cases) assert.deepEqual(keyAction(event), expected, JSON.stringify(event));
});

test('cursor, editing and function keys are 0 and the scan code, with Shift, Ctrl or Alt as the BIOS gave them', () => {
  const cases = [
    [{ key: 'ArrowUp' }, extended(72)],
    [{ key: 'ArrowUp', code: 'Numpad8' }, extended(72)],  // the keypad without Num Lock
    [{ key: 'ArrowDown' }, extended(80)],
    [{ key: 'ArrowLeft', ctrlKey: true }, extended(115)],
    [{ key: 'ArrowRight', altKey: true }, extended(157)],
    [{ key: 'Home' }, extended(71)],
    [{ key: 'End', ctrlKey: true }, extended(117)],
    [{ key: 'PageUp', ctrlKey: true }, extended(132)],
    [{ key: 'PageDown' }, extended(81)],
    [{ key: 'Insert' }, extended(82)],
    [{ key: 'Delete', altKey: true }, extended(163)],
    [{ key: 'F1' }, extended(59)],
    [{ key: 'F1', shiftKey: true }, extended(84)],
    [{ key: 'F10', ctrlKey: true }, extended(103)],
    [{ key: 'F10', altKey: true }, extended(113)],
    [{ key: 'F12' }, extended(134)],
    [{ key: 'F12', shiftKey: true }, extended(136)],
    [{ key: 'q', code: 'KeyQ', altKey: true }, extended(16)],
    [{ key: 'm', code: 'KeyM', altKey: true }, extended(50)],
    [{ key: 'å', code: 'KeyA', altKey: true }, extended(30)],  // Alt goes by the key's place, not its letter
    [{ key: '1', code: 'Digit1', altKey: true }, extended(120)],
    [{ key: '0', code: 'Digit0', altKey: true }, extended(129)],
  ];
  for (const [event, expected] of cases) assert.deepEqual(keyAction(event), expected, JSON.stringify(event));
});

test('break, fullscreen, pause, screenshot and the focus are the page\'s, and keys without a code give nothing', () => {
  const cases = [
    [{ key: 'c', ctrlKey: true }, { effect: 'break' }],
    [{ key: 'C', ctrlKey: true, shiftKey: true }, { effect: 'break' }],
    [{ key: 'Pause', ctrlKey: true }, { effect: 'break' }],
    [{ key: 'Cancel', ctrlKey: true }, { effect: 'break' }],
    [{ key: 'c' }, code(99)],
    [{ key: 'F11' }, { effect: 'fullscreen' }],
    [{ key: 'Enter', altKey: true }, { effect: 'fullscreen' }],
    [{ key: 'Pause' }, { effect: 'pause' }],
    [{ key: 'Pause', shiftKey: true }, { effect: 'pause' }],
    [{ key: 'PrintScreen' }, { effect: 'screenshot' }],
    [{ key: 'F5', ctrlKey: true }, { effect: 'screenshot' }],  // as in the window
    [{ key: 'F5', ctrlKey: true, altKey: true }, extended(108)],
    [{ key: 'F5' }, extended(63)],
    // Tab moves the focus between the page's controls, with Shift back.
    [{ key: 'Tab' }, { effect: 'focus' }],
    [{ key: 'Tab', shiftKey: true }, { effect: 'focus' }],
    [{ key: 'Tab', ctrlKey: true }, { effect: 'focus' }],
    [{ key: 'Shift' }, null],
    [{ key: 'Control', ctrlKey: true }, null],
    [{ key: 'Dead' }, null],
    [{ key: '€' }, null],
    [{ key: '😀' }, null],
    [{ key: '1', ctrlKey: true }, null],
    [{ key: ',', code: 'Comma', altKey: true }, null],
  ];
  for (const [event, expected] of cases) assert.deepEqual(keyAction(event), expected, JSON.stringify(event));
});
