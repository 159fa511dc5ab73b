// Code page 437: the characters of the text screen and the codes of typed ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './harness.mjs';

const { characterOf, codeOf } = await pageModule('code_page.js');

test('every code shows one character, and the upper half types back to its code', () => {
  for (let code = 0; code < 256; code += 1) {
    assert.equal([...characterOf(code)].length, 1, `code ${code}`);
    if (code >= 32 && code !== 127) assert.equal(codeOf(characterOf(code)), code, `code ${code}`);
  }
});

test('the characters of a few codes', () => {
  const cases = [[0, ' '], [1, '☺'], [65, 'A'], [127, '⌂'], [130, 'é'], [176, '░'], [196, '─'], [225, 'ß'], [255, '\u00A0']];
  for (const [code, character] of cases) assert.equal(characterOf(code), character, `code ${code}`);
});

test('control glyphs and characters outside the code page are not typed', () => {
  for (const character of ['☺', '⌂', '€', '😀']) assert.equal(codeOf(character), 0, character);
});
