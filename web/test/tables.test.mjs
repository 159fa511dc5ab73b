// The page's key tables against the program's own (exported from the wasm,
// in headless Chromium): the BIOS scan codes of every key without a
// character, and the code page 437 code of every character the page types;
// and the host commands the page sends are the program's by name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openPage, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

test('the page\'s scan codes and code page are the program\'s, key for key and character for character', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
  const { program, page: pageTables } = await page.evaluate(async () => {
    const [{ EXTENDED_KEYS }, { characterOf, codeOf }] = await Promise.all([import('./keys.js'), import('./code_page.js')]);
    // A program of its own, beside the one that plays.
    const instance = await window.createVerluhe({ page: {} });
    const tables = { extendedKeys: {}, hostCommands: {} };
    for (let i = 0, name; (name = instance._verluhe_extended_key_name(i)); i += 1) {
      const codes = instance._verluhe_extended_key_codes(i);
      tables.extendedKeys[instance.UTF8ToString(name)] = [codes & 0xff, (codes >>> 8) & 0xff, (codes >>> 16) & 0xff, codes >>> 24];
    }
    for (let n = 0, name; (name = instance._verluhe_command_name(n)); n += 1) tables.hostCommands[instance.UTF8ToString(name)] = n;
    const upperHalf = Array.from({ length: 128 }, (_, i) => characterOf(128 + i));
    return {
      program: { extendedKeys: tables.extendedKeys, hostCommands: tables.hostCommands, codes: upperHalf.map((c) => instance._verluhe_code_of(c.codePointAt(0))) },
      page: { extendedKeys: EXTENDED_KEYS, codes: upperHalf.map((c) => codeOf(c)) },
    };
  });
  // F11 is the page's fullscreen, never a key for the show.
  const { F11, ...programKeys } = program.extendedKeys;
  assert.ok(F11);
  assert.deepEqual(pageTables.extendedKeys, programKeys);
  assert.deepEqual(pageTables.codes, program.codes);
  assert.deepEqual(program.codes, Array.from({ length: 128 }, (_, i) => 128 + i));
  assert.deepEqual(Object.keys(program.hostCommands), ['break', 'quit', 'fullscreen', 'pause', 'step', 'screenshot']);
  assert.deepEqual(errors, []);
  await page.close();
});
