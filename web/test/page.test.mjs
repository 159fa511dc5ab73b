// The browser build end to end in headless Chromium: the same frames as the
// native program, the page's keys, clicks and break, the letterbox, the
// closing text and playing again.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PNG } from 'pngjs';
import { browser, nativeRun, openPage, runEnded, server, servePageToBrowser, textRows } from './harness.mjs';

servePageToBrowser();

// Formation of every frame, from the page's frame log.
function formations(frameLog) {
  return frameLog.trim().split('\n').map((line) => Number(line.split(' ')[1]));
}

function framesOf(formationList, formation) {
  return formationList.filter((f) => f === formation).length;
}

describe('a scripted run draws the very frames of the native program', () => {
  const cases = [
    { query: 'press=477', args: ['--press', '477'] },
    { query: 'pretype=space,enter,esc', args: ['--pretype', 'space,enter,esc'] },
    { query: 'press=40:ext:72&press=41:65', args: ['--press', '40:ext:72', '--press', '41:65'] },
    { query: 'break=200', args: ['--break', '200'] },
    { query: 'max-frames=600', args: ['--max-frames', '600'] },
  ];
  for (const { query, args } of cases) {
    test(query, async () => {
      const native = nativeRun(args);
      const { page, errors } = await openPage(browser.context, `${server.url}?${query}&fps=0&log=1`);
      const exitCode = await runEnded(page);
      assert.equal(exitCode, native.exitCode);
      const frameLog = await page.evaluate(() => window.verluhe.frameLog());
      assert.ok(frameLog.length > 0);
      assert.equal(frameLog, native.frameLog);
      assert.deepEqual(await textRows(page), native.lines);
      assert.equal(await page.textContent('#status'), native.message);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

test('the closing text is the text screen: "Verluhe   1995" in light blue on the top line', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?press=477&fps=0`);
  assert.equal(await runEnded(page), 0);
  const screen = await page.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('#text-screen .text-row'));
    const first = rows[0].firstElementChild;
    const box = document.getElementById('text-screen').getBoundingClientRect();
    return {
      rows: rows.length,
      widths: rows.map((row) => row.textContent.length),
      firstText: first.textContent,
      firstColour: getComputedStyle(first).color,
      firstTextColour: Number(first.dataset.colour),
      cursorRow: rows.findIndex((row) => row.querySelector('.cursor')),
      pictureHidden: document.getElementById('picture').hidden,
      box: { width: box.width, height: box.height },
    };
  });
  assert.equal(screen.rows, 25);
  assert.ok(screen.widths.every((width) => width === 80));
  assert.equal(screen.firstText, 'Verluhe   1995');
  assert.equal(screen.firstTextColour, 9);
  assert.equal(screen.firstColour, 'rgb(85, 85, 255)');
  assert.equal(screen.cursorRow, 3);  // after the closing line and two empty lines
  assert.equal(screen.pictureHidden, true);
  assert.equal(screen.box.width / screen.box.height, 4 / 3);
  assert.deepEqual(errors, []);
  await page.close();
});

test('play again runs a fresh PC: the same frames again', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?press=477&fps=0&log=1`);
  await runEnded(page, 1);
  const first = await page.evaluate(() => window.verluhe.frameLog());
  await page.click('#play-again');
  assert.equal(await page.isHidden('#text-screen'), true);
  await runEnded(page, 2);
  const second = await page.evaluate(() => window.verluhe.frameLog());
  assert.equal(second, first);
  assert.deepEqual(await textRows(page), ['Verluhe   1995']);
  assert.deepEqual(errors, []);
  await page.close();
});

describe('a key, a click or a break from the page', () => {
  // Each runs paced, as a viewer sees it, and acts in formation 4, which
  // lasts a hundred frames (from frame 52) when no key comes: at 30 frames a
  // second that leaves three seconds for the key to arrive on a busy machine.
  const cases = [
    { name: 'a real key press ends the formation', act: (page) => page.keyboard.press('Enter'), key: { character: 13, scanCode: 0 }, exitCode: 0 },
    { name: 'a cursor key arrives as 0 and its scan code', act: (page) => page.keyboard.press('ArrowUp'), key: { character: 0, scanCode: 72 }, exitCode: 0 },
    { name: 'a click on the picture is a space', act: (page) => page.click('#picture'), key: { character: 32, scanCode: 0 }, exitCode: 0 },
    { name: 'Ctrl+C raises the break', act: (page) => page.keyboard.press('Control+c'), key: { break: true }, exitCode: 255 },
    // (a pointer move first: over the picture the controls rest hidden once idle)
    { name: 'the Stop button raises the break', act: async (page) => { await page.mouse.move(5, 5); await page.click('#break'); }, key: { break: true }, exitCode: 255 },
  ];
  for (const { name, act, key, exitCode } of cases) {
    test(name, async () => {
      const { page, errors } = await openPage(browser.context, `${server.url}?log=1&fps=30`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 55);
      await act(page);
      assert.equal(await runEnded(page), exitCode);
      const { keysPressed, frameLog } = await page.evaluate(async () => ({
        keysPressed: window.verluhe.keysPressed, frameLog: await window.verluhe.frameLog(),
      }));
      assert.equal(keysPressed.length, 1);
      const { frame, ...pressed } = keysPressed[0];
      assert.deepEqual(pressed, key);
      const formationList = formations(frameLog);
      // The key came in after frame `frame`: that frame was the formation's
      // last, and every later one up to the flicker shows a single frame.
      assert.equal(formationList[frame - 1], 4);
      assert.equal(formationList[frame], 5);
      for (let formation = 5; formation <= 12; formation += 1) assert.equal(framesOf(formationList, formation), 1, `formation ${formation}`);
      assert.deepEqual(await textRows(page), exitCode === 0 ? ['Verluhe   1995'] : ['^C']);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

describe('the picture fills the window at 4:3, crisp, letterboxed in black', () => {
  const cases = [
    { viewport: { width: 960, height: 600 }, box: { x: 80, y: 0, width: 800, height: 600 } },
    { viewport: { width: 600, height: 900 }, box: { x: 0, y: 225, width: 600, height: 450 } },
  ];
  for (const { viewport, box } of cases) {
    test(`${viewport.width} x ${viewport.height}`, async () => {
      const page = await browser.context.newPage();
      await page.setViewportSize(viewport);
      await page.goto(`${server.url}?max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 30);
      const layout = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        const rect = canvas.getBoundingClientRect();
        return { rect: { x: rect.x, y: rect.y, width: rect.width, height: rect.height }, rendering: getComputedStyle(canvas).imageRendering };
      });
      assert.deepEqual(layout.rect, box);
      assert.equal(layout.rendering, 'pixelated');

      const shot = PNG.sync.read(await page.screenshot());
      const pixel = (x, y) => {
        const at = (y * shot.width + x) * 4;
        return [shot.data[at], shot.data[at + 1], shot.data[at + 2]];
      };
      // The bars are black; the backdrop at the bottom of the picture is blue.
      const bars = box.x > 0 ? [[0, 0], [box.x - 1, viewport.height - 1], [viewport.width - 1, viewport.height / 2]]
        : [[0, 0], [viewport.width - 1, box.y - 1], [viewport.width / 2, viewport.height - 1]];
      for (const [x, y] of bars) assert.deepEqual(pixel(x, y), [0, 0, 0], `bar at ${x},${y}`);
      const [red, green, blue] = pixel(box.x + 2, box.y + box.height - 2);
      assert.ok(blue > 100 && red < blue && green < blue, `backdrop ${[red, green, blue]}`);
      await page.close();
    });
  }
});

describe('fullscreen on the button, F11 and a double-click, and back', () => {
  const cases = [
    { name: 'the button', act: (page) => page.click('#fullscreen') },
    { name: 'F11', act: (page) => page.keyboard.press('F11') },
    { name: 'a double-click on the picture', act: (page) => page.dblclick('#picture') },
  ];
  for (const { name, act } of cases) {
    test(name, async () => {
      const { page, errors } = await openPage(browser.context, `${server.url}?max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
      await act(page);
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
      await act(page);
      await page.waitForFunction(() => document.fullscreenElement === null);
      // Neither a double-click nor F11 is a key for the show.
      await page.waitForTimeout(500);
      assert.deepEqual(await page.evaluate(() => window.verluhe.keysPressed), []);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

describe('a page that cannot run says why in one line and runs nothing', () => {
  // Every setting is read by the command line's own rules, with the same words.
  const PACE = 'is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from 0.0001 up';
  const PRESS = 'is not N[:KEY]: give a frame number from 1 up, then a key such as :space, :65 or :ext:72 if need be';
  const FRAME = 'is not a frame number: give a whole number from 1 up';
  const TOO_LONG = 'is longer than any setting: 4096 characters at most';
  const longList = 'space,'.repeat(218454);  // 1.31 M characters, more than the program's stack holds
  const shownList = `${'space,'.repeat(10).slice(0, 59)}…`;  // the status line shows 60 characters of a value
  const cases = [
    { name: 'a bad key', query: 'press=zero', message: `verluhe: ?press=zero ${PRESS}` },
    { name: 'a bad pace', query: 'fps=-1', message: `verluhe: ?fps=-1 ${PACE}` },
    { name: 'a pace too slow to record', query: 'fps=1e-10', message: `verluhe: ?fps=1e-10 ${PACE}` },
    { name: 'a pace too slow by far', query: 'fps=1e-300', message: `verluhe: ?fps=1e-300 ${PACE}` },
    { name: 'an endless pace', query: 'fps=inf', message: `verluhe: ?fps=inf ${PACE}` },
    { name: 'a pace in hex', query: 'fps=0x10', message: `verluhe: ?fps=0x10 ${PACE}` },
    { name: 'a pace after a blank', query: 'fps=%2030', message: `verluhe: ?fps= 30 ${PACE}` },
    { name: 'a bad frame', query: 'break=0', message: `verluhe: ?break=0 ${FRAME}` },
    { name: 'a bound too large for a frame number', query: 'max-frames=99999999999999999999', message: `verluhe: ?max-frames=99999999999999999999 ${FRAME}` },
    { name: 'a NUL inside a press, never the end of it', query: 'press=477%00abc', message: `verluhe: ?press=477%00abc ${PRESS}` },
    { name: 'a NUL inside a pace', query: 'fps=30%00', message: `verluhe: ?fps=30%00 ${PACE}` },
    { name: 'a frame log that is neither on nor off', query: 'log=yes', message: 'verluhe: ?log=yes is not 0 or 1' },
    { name: 'a look that is neither on nor off', query: 'crt=2', message: 'verluhe: ?crt=2 is not 0 or 1' },
    // A setting that takes one value, given more than once, as the command line refuses it.
    { name: 'the look given twice', query: 'crt=1&crt=0', message: 'verluhe: ?crt is given 2 times; it takes one value' },
    { name: 'the frame log given twice', query: 'log=0&fps=0&log=1', message: 'verluhe: ?log is given 2 times; it takes one value' },
    { name: 'the embedding given twice', query: 'embed=1&embed=1', message: 'verluhe: ?embed is given 2 times; it takes one value' },
    { name: 'a pace given three times', query: 'fps=30&fps=60&fps=0', message: 'verluhe: ?fps is given 3 times; it takes one value' },
    { name: 'a bound given twice', query: 'max-frames=5&press=3&max-frames=9', message: 'verluhe: ?max-frames is given 2 times; it takes one value' },
    { name: 'keys typed before the start given twice', query: 'pretype=space&pretype=enter', message: 'verluhe: ?pretype is given 2 times; it takes one value' },
    {
      name: 'a value longer than the program\'s stack, refused before the program sees it',
      query: `pretype=${longList}`,
      message: 'verluhe: the address is longer than any run needs: 65536 characters at most',
    },
    { name: 'a value just over the bound', query: `pretype=${'space,'.repeat(682)}1,255`, message: `verluhe: ?pretype=${shownList} ${TOO_LONG}` },
    {
      name: 'an address longer than any run needs',
      query: 'press=1&'.repeat(8200),
      message: 'verluhe: the address is longer than any run needs: 65536 characters at most',
    },
  ];
  for (const { name, query, message } of cases) {
    test(name, async () => {
      const { page, errors } = await openPage(browser.context, `${server.url}?${query}`);
      await page.waitForFunction(() => window.verluhe?.phase === 'failed');
      assert.equal(await page.textContent('#status'), message);
      assert.equal(await page.evaluate(() => window.verluhe.runs), 0);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('a value at the bound is still read: a long list of keys plays', async () => {
    const keys = `${'space,'.repeat(682)}1,65`;
    assert.equal(keys.length, 4096);
    const { page, errors } = await openPage(browser.context, `${server.url}?pretype=${keys}&fps=0&max-frames=5`);
    assert.equal(await runEnded(page), 3);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a frame log without WebCrypto', async () => {
    const { page, errors } = await openPage(browser.context, `${server.insecureUrl}?log=1`);
    await page.waitForFunction(() => window.verluhe?.phase === 'failed');
    assert.equal(await page.textContent('#status'), 'verluhe: the frame log needs WebCrypto, which a browser gives only over https or on localhost');
    assert.equal(await page.evaluate(() => window.verluhe.runs), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('whatever the program throws ends in one shortened line, never a page loading for good', () => {
  // A fault of the program itself, put in its place: the program's run (or
  // its reading of a setting) throws, as a WebAssembly fault or a C++
  // exception that nothing caught would.
  const longWords = `memory access out of bounds ${'x'.repeat(400)}\nsecond line`;
  const cases = [
    { name: 'a fault while reading a setting', query: 'press=477', where: 'setting', thrown: 'error' },
    { name: 'a fault while the run plays', query: 'press=477', where: 'run', thrown: 'error' },
    { name: 'a C++ exception while the run plays', query: 'press=477', where: 'run', thrown: 'pointer' },
    { name: 'a fault while the program takes a key', query: 'max-frames=100000', where: 'key', thrown: 'error' },
  ];
  for (const { name, query, where, thrown } of cases) {
    test(name, async () => {
      const page = await browser.context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.addInitScript(({ where: at, thrown: kind, words }) => {
        const fault = () => (kind === 'pointer' ? 5250048 : new WebAssembly.RuntimeError(words));
        let factory;
        Object.defineProperty(window, 'createVerluhe', {
          configurable: true,
          get: () => factory && ((options) => factory(options).then((program) => {
            if (at === 'setting') program._verluhe_script = () => { throw fault(); };
            else if (at === 'key') program._verluhe_key = () => { throw fault(); };
            else program.ccall = () => Promise.reject(fault());
            return program;
          })),
          set: (made) => { factory = made; },
        });
      }, { where, thrown, words: longWords });
      await page.goto(`${server.url}?${query}&fps=${where === 'key' ? 60 : 0}`);
      if (where === 'key') {
        await page.waitForFunction(() => window.verluhe?.framesDrawn >= 5);
        await page.keyboard.press('x');
      }
      await page.waitForFunction(() => window.verluhe?.phase === 'failed');
      const line = await page.textContent('#status');
      if (thrown === 'pointer') {
        assert.equal(line, 'verluhe: the program failed: an exception it did not catch (5250048)');
      } else {
        assert.ok(line.startsWith('verluhe: the program failed: RuntimeError: memory access out of bounds xxx'), line);
        assert.ok(line.endsWith('…') && !line.includes('second line'), line);
        assert.ok(line.length < 200, `${line.length} characters`);
      }
      assert.equal(await page.isVisible('#loading'), false);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

describe('a frame log is kept only for a bounded run', () => {
  test('without a bound of its own, a logged run stops where a headless run would: after 100,000 frames', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?log=1&fps=0`);
    assert.equal(await runEnded(page, 1, 600000), 3);
    assert.equal(await page.textContent('#status'), 'verluhe: stopped after 100000 frames');
    const { lines, last } = await page.evaluate(async () => {
      const log = await window.verluhe.frameLog();
      const all = log.trimEnd().split('\n');
      return { lines: all.length, last: all.at(-1).split(' ')[0] };
    });
    assert.deepEqual({ lines, last }, { lines: 100000, last: '100000' });
    assert.deepEqual(errors, []);
    await page.close();
  });
});

test('without the frame log the page plays in a context that is not secure', async () => {
  const { page, errors } = await openPage(browser.context, `${server.insecureUrl}?press=477&fps=0`);
  assert.equal(await runEnded(page), 0);
  assert.deepEqual(await textRows(page), ['Verluhe   1995']);
  assert.deepEqual(errors, []);
  await page.close();
});
