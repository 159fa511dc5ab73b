// The page's key map and code page, as the page behaves in headless
// Chromium, against the program's own tables (exported from them by a
// module for node built beside the page): the BIOS scan codes of every key
// without a character, with each modifier, and of Alt with every letter and
// digit; the glyph of every code on the text screen and the code of every
// character the page types; and the host commands the page sends are the
// playing program's by name. And the page reads every setting the option
// table gives it, each by its rules, and no other.
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openPage, pageDir, pageModule, runEnded, server, servePageToBrowser } from './harness.mjs';

const { SETTINGS, RUN_SETTINGS, SWITCHES } = await pageModule('settings.js');

servePageToBrowser();

// The keys Alt gives a scan code with, by their US labels.
const ALT_KEYS = 'abcdefghijklmnopqrstuvwxyz0123456789';

// The program's tables, from the module for node built beside the page.
async function programTables() {
  const createVerluheTables = createRequire(import.meta.url)(join(pageDir, '../web/verluhe_page_tables.js'));
  const tables = await createVerluheTables();
  const extendedKeys = {};
  for (let i = 0, name; (name = tables._verluhe_extended_key_name(i)); i += 1) {
    const codes = tables._verluhe_extended_key_codes(i);
    extendedKeys[tables.UTF8ToString(name)] = [codes & 0xff, (codes >>> 8) & 0xff, (codes >>> 16) & 0xff, codes >>> 24];
  }
  const codes = Array.from({ length: 256 }, (_, code) => code);
  return {
    extendedKeys,
    alt: [...ALT_KEYS].map((key) => tables._verluhe_alt_scan_code(key.charCodeAt(0))),
    glyphs: codes.map((code) => String.fromCodePoint(tables._verluhe_code_page_glyph(code))),
    typed: codes.map((code) => tables._verluhe_code_of(tables._verluhe_code_page_glyph(code))),
  };
}

test('the page\'s scan codes and code page are the program\'s, key for key and code for code', async () => {
  const program = await programTables();
  const { page, errors } = await openPage(browser.context, `${server.url}?max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
  const pageTables = await page.evaluate(async ({ keyNames, altKeys }) => {
    const [{ keyAction }, { characterOf, codeOf }] = await Promise.all([import('./keys.js'), import('./code_page.js')]);
    const scanCode = (action) => (action?.effect === 'key' && action.key.character === 0 ? action.key.scanCode : null);
    const modifiers = [{}, { shiftKey: true }, { ctrlKey: true }, { altKey: true }];
    const extendedKeys = {};
    for (const key of keyNames) extendedKeys[key] = modifiers.map((held) => scanCode(keyAction({ key, code: key, ...held })));
    // Alt with each letter and digit key, wherever the layout puts its characters.
    const place = (key) => (/[a-z]/.test(key) ? `Key${key.toUpperCase()}` : `Digit${key}`);
    const codes = Array.from({ length: 256 }, (_, code) => code);
    // The host commands, by the playing program's names for them.
    const instance = await window.createVerluhe({ page: {} });
    const hostCommands = [];
    for (let n = 0, name; (name = instance._verluhe_command_name(n)); n += 1) hostCommands.push(instance.UTF8ToString(name));
    return {
      extendedKeys,
      alt: [...altKeys].map((key) => scanCode(keyAction({ key: 'x', code: place(key), altKey: true }))),
      glyphs: codes.map((code) => characterOf(code)),
      typed: codes.map((code) => codeOf(characterOf(code))),
      hostCommands,
    };
  }, { keyNames: Object.keys(program.extendedKeys), altKeys: ALT_KEYS });
  // F11 is the page's fullscreen and Ctrl+F5 its picture, as in the window: never keys for the show.
  const { F5, F11, ...keys } = program.extendedKeys;
  assert.ok(F11);
  assert.deepEqual(pageTables.extendedKeys, { ...keys, F5: [F5[0], F5[1], null, F5[3]], F11: [null, null, null, null] });
  assert.deepEqual(pageTables.alt, program.alt);
  assert.ok(program.alt.every((code) => code > 0), 'every letter and digit has its scan code');
  assert.deepEqual(pageTables.glyphs, program.glyphs);
  assert.deepEqual(pageTables.typed, program.typed);
  assert.deepEqual(program.typed.slice(128), Array.from({ length: 128 }, (_, i) => 128 + i));
  assert.deepEqual(pageTables.hostCommands, ['break', 'quit', 'fullscreen', 'pause', 'step', 'screenshot']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page reads every setting the option table gives it, by its rules, and ignores the options it does not take', async () => {
  assert.deepEqual([...SETTINGS].sort(), [...RUN_SETTINGS, ...SWITCHES].sort());
  for (const name of SETTINGS) {
    const { page, errors } = await openPage(browser.context, `${server.url}?${name}=x`);
    await page.waitForFunction(() => window.verluhe?.phase === 'failed');
    const message = await page.textContent('#status');
    if (SWITCHES.includes(name)) assert.equal(message, `verluhe: ?${name}=x is not 0 or 1`);
    else assert.match(message, new RegExp(`^verluhe: \\?${name}=x is not `));
    assert.deepEqual(errors, []);
    await page.close();
  }
  // Options of the command line the page has no setting for, and the frame log under the option's own name.
  const { page, errors } = await openPage(browser.context, `${server.url}?fps=0&max-frames=5&flicker=x&loop=x&frame-log=x&record=x`);
  assert.equal(await runEnded(page), 3);
  assert.deepEqual(errors, []);
  await page.close();
});
