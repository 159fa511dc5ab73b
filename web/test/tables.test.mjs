// The page's key map and code page against the program's own tables
// (exported from the wasm, in headless Chromium), as the page behaves: the
// BIOS scan codes of every key without a character, with each modifier, and
// of Alt with every letter and digit; the glyph of every code on the text
// screen and the code of every character the page types; and the host
// commands the page sends are the program's by name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openPage, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

test('the page\'s scan codes and code page are the program\'s, key for key and code for code', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
  const { program, page: pageTables } = await page.evaluate(async () => {
    const [{ keyAction }, { characterOf, codeOf }] = await Promise.all([import('./keys.js'), import('./code_page.js')]);
    // A program of its own, beside the one that plays.
    const instance = await window.createVerluhe({ page: {} });
    const scanCode = (action) => (action?.effect === 'key' && action.key.character === 0 ? action.key.scanCode : null);
    const modifiers = [{}, { shiftKey: true }, { ctrlKey: true }, { altKey: true }];
    const tables = { extendedKeys: {}, pageKeys: {}, hostCommands: {} };
    for (let i = 0, name; (name = instance._verluhe_extended_key_name(i)); i += 1) {
      const key = instance.UTF8ToString(name);
      const codes = instance._verluhe_extended_key_codes(i);
      tables.extendedKeys[key] = [codes & 0xff, (codes >>> 8) & 0xff, (codes >>> 16) & 0xff, codes >>> 24];
      tables.pageKeys[key] = modifiers.map((held) => scanCode(keyAction({ key, code: key, ...held })));
    }
    for (let n = 0, name; (name = instance._verluhe_command_name(n)); n += 1) tables.hostCommands[instance.UTF8ToString(name)] = n;
    // Alt with each letter and digit key, wherever the layout puts its characters.
    const altKeys = [...'abcdefghijklmnopqrstuvwxyz0123456789'];
    const altCodes = (key) => (/[a-z]/.test(key) ? `Key${key.toUpperCase()}` : `Digit${key}`);
    const codes = Array.from({ length: 256 }, (_, code) => code);
    return {
      program: {
        extendedKeys: tables.extendedKeys,
        hostCommands: tables.hostCommands,
        alt: altKeys.map((key) => instance._verluhe_alt_scan_code(key.charCodeAt(0))),
        glyphs: codes.map((code) => String.fromCodePoint(instance._verluhe_code_page_glyph(code))),
        typed: codes.map((code) => instance._verluhe_code_of(instance._verluhe_code_page_glyph(code))),
      },
      page: {
        extendedKeys: tables.pageKeys,
        alt: altKeys.map((key) => scanCode(keyAction({ key: 'x', code: altCodes(key), altKey: true }))),
        glyphs: codes.map((code) => characterOf(code)),
        typed: codes.map((code) => codeOf(characterOf(code))),
      },
    };
  });
  // F11 is the page's fullscreen and Ctrl+F5 its picture, as in the window: never keys for the show.
  const { F5, F11, ...programKeys } = program.extendedKeys;
  assert.ok(F11);
  assert.deepEqual(pageTables.extendedKeys, { ...programKeys, F5: [F5[0], F5[1], null, F5[3]], F11: [null, null, null, null] });
  assert.deepEqual(pageTables.alt, program.alt);
  assert.ok(program.alt.every((code) => code > 0), 'every letter and digit has its scan code');
  assert.deepEqual(pageTables.glyphs, program.glyphs);
  assert.deepEqual(pageTables.typed, program.typed);
  assert.deepEqual(program.typed.slice(128), Array.from({ length: 128 }, (_, i) => 128 + i));
  assert.deepEqual(Object.keys(program.hostCommands), ['break', 'quit', 'fullscreen', 'pause', 'step', 'screenshot']);
  assert.deepEqual(errors, []);
  await page.close();
});
