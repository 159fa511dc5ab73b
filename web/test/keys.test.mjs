// The page's key mapping: browser keys to the codes the PC's keyboard gave.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { isBreak, pcKeyFor } from '../keys.js';

const character = (code) => ({ character: code, scanCode: 0 });
const extended = (scanCode) => ({ character: 0, scanCode });

test('keys are the PC codes: characters, and 0 + scan code for extended keys', () => {
  const cases = [
    [{ key: 'a' }, character(97)],
    [{ key: 'A' }, character(65)],
    [{ key: ' ' }, character(32)],
    [{ key: '~' }, character(126)],
    [{ key: 'Enter' }, character(13)],
    [{ key: 'Escape' }, character(27)],
    [{ key: 'Backspace' }, character(8)],
    [{ key: 'Tab' }, character(9)],
    [{ key: 'a', ctrlKey: true }, character(1)],
    [{ key: 'Z', ctrlKey: true }, character(26)],
    [{ key: 'ArrowUp' }, extended(72)],
    [{ key: 'ArrowDown' }, extended(80)],
    [{ key: 'ArrowLeft' }, extended(75)],
    [{ key: 'ArrowRight' }, extended(77)],
    [{ key: 'Home' }, extended(71)],
    [{ key: 'End' }, extended(79)],
    [{ key: 'PageUp' }, extended(73)],
    [{ key: 'PageDown' }, extended(81)],
    [{ key: 'Insert' }, extended(82)],
    [{ key: 'Delete' }, extended(83)],
    [{ key: 'F1' }, extended(59)],
    [{ key: 'F10' }, extended(68)],
    [{ key: 'F12' }, extended(134)],
  ];
  for (const [event, expected] of cases) assert.deepEqual(pcKeyFor(event), expected, JSON.stringify(event));
});

test('keys the PC had no code for give nothing', () => {
  for (const event of [{ key: 'Shift' }, { key: 'Control' }, { key: 'é' }, { key: 'Dead' }, { key: 'a', altKey: true }, { key: '1', ctrlKey: true }]) {
    assert.equal(pcKeyFor(event), null, JSON.stringify(event));
  }
});

test('Ctrl+C is the break, plain c is a key', () => {
  assert.equal(isBreak({ key: 'c', ctrlKey: true }), true);
  assert.equal(isBreak({ key: 'C', ctrlKey: true }), true);
  assert.equal(isBreak({ key: 'c' }), false);
  assert.equal(isBreak({ key: 'x', ctrlKey: true }), false);
});
