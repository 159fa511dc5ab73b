// The page's controls as a visitor reaches them, in headless Chromium:
// nothing lies over the buttons or the picture, whatever the status line
// says, on a desktop and on a phone either way up, nor at the end over the
// buttons or the closing text; the buttons sit in the
// letterbox where it has room, else over the picture, gone while idle and
// back on a pointer move or a focus; and the keyboard reaches
// every control (Tab and Shift+Tab move the focus, a focused control takes
// Enter and Space), with none of those keys reaching the show.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openPage, paused, runEnded, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

// What lies on top at the centre of each shown button and at points all over
// the picture: the button itself, and the picture or a button over it. A
// button is shown when it is not hidden and its controls are not faded out.
function hitTest(page) {
  return page.evaluate(() => {
    const top = (x, y) => document.elementFromPoint(x, y);
    const controlsShown = getComputedStyle(document.getElementById('controls')).opacity !== '0';
    const buttons = Array.from(document.querySelectorAll('#controls button')).filter((button) => !button.hidden && controlsShown);
    const missed = [];
    for (const button of buttons) {
      const box = button.getBoundingClientRect();
      const hit = top(box.x + box.width / 2, box.y + box.height / 2);
      if (hit !== button) missed.push(`button ${button.id} under ${hit?.id || hit?.tagName}`);
    }
    const picture = document.getElementById('picture').getBoundingClientRect();
    for (let i = 0; i <= 8; i += 1) {
      for (let j = 0; j <= 8; j += 1) {
        const x = picture.x + 2 + ((picture.width - 4) * i) / 8;
        const y = picture.y + 2 + ((picture.height - 4) * j) / 8;
        const hit = top(x, y);
        if (hit?.id !== 'picture' && !buttons.includes(hit)) missed.push(`picture at ${Math.round(x)},${Math.round(y)} under ${hit?.id || hit?.tagName}`);
      }
    }
    const overPicture = buttons.filter((button) => {
      const box = button.getBoundingClientRect();
      return box.right > picture.left && box.left < picture.right && box.bottom > picture.top && box.top < picture.bottom;
    }).map((button) => button.id);
    return { buttons: buttons.length, missed, overPicture, layout: document.getElementById('stage').className.match(/controls-\w+/)?.[0] };
  });
}

describe('nothing covers the buttons or the picture, paused or not', () => {
  const screens = [
    { name: 'a desktop', options: { viewport: { width: 1280, height: 800 } }, layout: 'controls-side' },
    { name: 'an upright phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }, layout: 'controls-below' },
    { name: 'a phone on its side', options: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true }, layout: 'controls-side' },
  ];
  for (const { name, options, layout } of screens) {
    test(`${name}: the buttons in the letterbox`, async () => {
      const context = await browser.newContext(options);
      const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
      const playing = await hitTest(page);
      assert.ok(playing.buttons >= 5, `${playing.buttons} buttons`);
      assert.deepEqual(playing.missed, []);
      assert.equal(playing.layout, layout);
      assert.deepEqual(playing.overPicture, []);

      await page.evaluate(() => window.verluhe.pause());
      await paused(page);
      await page.waitForSelector('#paused', { state: 'visible' });
      const held = await hitTest(page);
      assert.deepEqual(held.missed, []);
      assert.deepEqual(held.overPicture, [], 'Step and Resume in the letterbox too');
      // A tap on the picture's left, where the status line once lay, goes on.
      const picture = await page.evaluate(() => {
        const box = document.getElementById('picture').getBoundingClientRect();
        return { x: box.x + 10, y: box.y + box.height / 2 };
      });
      if (options.hasTouch) await page.touchscreen.tap(picture.x, picture.y);
      else await page.mouse.click(picture.x, picture.y);
      await page.waitForFunction(() => !window.verluhe.paused);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('a window with no room beside the picture: the buttons over it go while idle, and come back', async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 600 } });
    const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
    await page.mouse.move(480, 300);
    assert.equal((await hitTest(page)).layout, 'controls-over');
    const opacity = () => page.evaluate(() => getComputedStyle(document.getElementById('controls')).opacity);
    assert.equal(await opacity(), '1');
    assert.deepEqual((await hitTest(page)).missed, []);
    // Idle: gone whole, and the picture takes every click, where a button lay too.
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '0', null, { timeout: 10000 });
    const idle = await hitTest(page);
    assert.equal(idle.buttons, 0);
    assert.deepEqual(idle.missed, []);
    await page.mouse.move(500, 320);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
    assert.deepEqual((await hitTest(page)).missed, []);
    // Paused, they stay.
    await page.evaluate(() => window.verluhe.pause());
    await paused(page);
    await page.waitForTimeout(3500);
    assert.equal(await opacity(), '1');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('on a tablet the controls over the picture come back at a tap, which the show never gets', () => {
  for (const [width, height] of [[1024, 768], [1366, 1024]]) {
    test(`${width} x ${height} with touch`, async () => {
      const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
      const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
      assert.equal((await hitTest(page)).layout, 'controls-over');
      const shown = () => page.evaluate(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
      const hidden = () => page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '0', null, { timeout: 10000 });
      const keys = () => page.evaluate(() => window.verluhe.keysPressed.length);
      // Each time they have gone, the first tap wakes them only.
      for (const x of [width / 2, width / 3]) {
        await hidden();
        await page.touchscreen.tap(x, height / 2);
        await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
        assert.equal(await keys(), 0, 'the waking tap never reaches the show');
      }
      // Shown, the next tap on the picture is the show's key.
      await page.touchscreen.tap(width / 2, height / 2);
      await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
      assert.ok(await shown());
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

// Every shown button's label as it lies: wholly inside the window and
// inside its own button, not cut short.
function labelsCut(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#controls button')).filter((button) => !button.hidden).flatMap((button) => {
    const range = document.createRange();
    range.selectNodeContents(button);
    const label = range.getBoundingClientRect();
    const box = button.getBoundingClientRect();
    const within = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
    const problems = [];
    if (!within(label, { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight })) problems.push(`${button.id}: "${button.textContent}" runs out of the window`);
    if (!within(label, box) || button.scrollWidth > button.clientWidth + 1) problems.push(`${button.id}: "${button.textContent}" runs out of its button`);
    return problems;
  }));
}

describe('touch layouts: every shown button\'s whole label fits, playing and paused', () => {
  // Sizes where a bar in the letterbox once squeezed the labels, and
  // others beside them.
  for (const [width, height] of [[1180, 820], [1133, 744], [736, 414], [667, 375], [820, 1180], [844, 390], [390, 844], [1024, 768], [1280, 800]]) {
    test(`${width} x ${height}`, async () => {
      const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
      const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
      const playing = await hitTest(page);
      assert.deepEqual(await labelsCut(page), [], `playing, ${playing.layout}`);
      assert.deepEqual(playing.missed, []);
      await page.evaluate(() => window.verluhe.pause());
      await paused(page);
      assert.deepEqual(await labelsCut(page), [], 'paused');
      assert.deepEqual((await hitTest(page)).missed, []);
      await page.evaluate(() => window.verluhe.resume());
      await page.waitForFunction(() => !window.verluhe.paused);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

// At the end: what lies on top at the centre of each shown button and of
// each written character of the text screen, and whether any line or box
// over the page (the status line, the notes, a button) covers one of them
// even where it lets taps through. `missed` says what is covered.
function endHitTest(page) {
  return page.evaluate(() => {
    const top = (x, y) => document.elementFromPoint(x, y);
    const centre = (box) => [box.x + box.width / 2, box.y + box.height / 2];
    const overlap = (a, b) => a.right > b.left + 0.5 && a.left < b.right - 0.5 && a.bottom > b.top + 0.5 && a.top < b.bottom - 0.5;
    const seen = (element) => !element.hidden && element.textContent.trim() !== '' && getComputedStyle(element).display !== 'none'
      && getComputedStyle(element).opacity !== '0';
    const buttons = Array.from(document.querySelectorAll('#controls button')).filter((button) => !button.hidden);
    const lines = ['status', 'hint', 'replay', 'flicker-note', 'paused'].map((id) => document.getElementById(id)).filter(seen);
    const screen = document.getElementById('text-screen');
    const screenBox = screen.getBoundingClientRect();
    const characters = [];
    for (const row of screen.querySelectorAll('.text-row')) {
      const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let i = 0; i < node.data.length; i += 1) {
          if (/[\s\u00A0]/.test(node.data[i])) continue;
          const range = document.createRange();
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          characters.push({ character: node.data[i], box: range.getBoundingClientRect() });
        }
      }
    }
    const missed = [];
    for (const button of buttons) {
      const box = button.getBoundingClientRect();
      const hit = top(...centre(box));
      if (hit !== button) missed.push(`button ${button.id} under ${hit?.id || hit?.tagName}`);
      for (const line of lines) if (overlap(line.getBoundingClientRect(), box)) missed.push(`button ${button.id} under #${line.id}`);
    }
    for (const { character, box } of characters) {
      const where = `'${character}' at ${Math.round(box.x)},${Math.round(box.y)}`;
      if (box.left < screenBox.left - 0.5 || box.right > screenBox.right + 0.5 || box.top < screenBox.top - 0.5 || box.bottom > screenBox.bottom + 0.5
        || box.left < 0 || box.top < 0 || box.right > window.innerWidth || box.bottom > window.innerHeight) missed.push(`${where} cut off`);
      const hit = top(...centre(box));
      if (!screen.contains(hit)) missed.push(`${where} under ${hit?.id || hit?.tagName}`);
      for (const cover of [...buttons, ...lines]) if (overlap(cover.getBoundingClientRect(), box)) missed.push(`${where} under #${cover.id}`);
    }
    return { characters: characters.map(({ character }) => character).join(''), missed, layout: document.getElementById('stage').className.match(/controls-\w+/)?.[0] };
  });
}

describe('at the end nothing covers the buttons or the closing text', () => {
  const screens = [
    { name: 'a desktop', options: { viewport: { width: 1280, height: 800 } }, layout: 'controls-side' },
    { name: 'a window with no room beside the picture', options: { viewport: { width: 960, height: 600 } }, layout: 'controls-over' },
    { name: 'an upright phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }, layout: 'controls-below' },
    { name: 'a phone on its side', options: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true }, layout: 'controls-side' },
  ];
  for (const { name, options, layout } of screens) {
    test(`${name}: the text screen in the room the buttons leave, a status line too`, async () => {
      const context = await browser.newContext(options);
      // At once: the line about the flicker is still up at the start when the run ends.
      const { page, errors } = await openPage(context, `${server.url}?fps=0&press=477`);
      assert.equal(await runEnded(page), 0);
      const ended = await endHitTest(page);
      assert.equal(ended.characters, 'Verluhe1995');
      assert.deepEqual(ended.missed, []);
      assert.equal(ended.layout, layout);

      // A line in the status: the link copied, or the link itself to copy by hand.
      await page.click('#copy-link');
      await page.waitForFunction(() => document.getElementById('status').textContent !== '');
      assert.deepEqual((await endHitTest(page)).missed, []);
      // The window turned: laid out again, still clear.
      await page.setViewportSize({ width: options.viewport.height, height: options.viewport.width });
      await page.waitForFunction(() => document.getElementById('text-screen').getBoundingClientRect().right <= window.innerWidth);
      assert.deepEqual((await endHitTest(page)).missed, []);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('a break: "^C" and the closing line, both clear of the buttons on an upright phone', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const { page, errors } = await openPage(context, `${server.url}?fps=0&break=300`);
    assert.equal(await runEnded(page), 255);
    const ended = await endHitTest(page);
    assert.ok(ended.characters.startsWith('^C'), ended.characters);
    assert.deepEqual(ended.missed, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// The id of the focused element, and what reached the show.
const focusAndKeys = (page) => page.evaluate(() => ({ focused: document.activeElement?.id ?? '', keys: window.verluhe.keysPressed.length }));

describe('the keyboard reaches every control, and its keys for them never reach the show', () => {
  test('Tab goes through the shown controls in order, Shift+Tab back, the focus always plain to see', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
    const order = await page.evaluate(() => Array.from(document.querySelectorAll('#controls button')).filter((button) => !button.hidden).map((button) => button.id));
    assert.deepEqual(order, ['pause', 'break', 'copy-link', 'save-gif', 'screenshot', 'crt', 'fullscreen']);
    for (const id of order) {
      await page.keyboard.press('Tab');
      assert.deepEqual(await focusAndKeys(page), { focused: id, keys: 0 });
      const seen = await page.evaluate(() => {
        const focused = document.activeElement;
        return { outline: getComputedStyle(focused).outlineStyle, opacity: getComputedStyle(document.getElementById('controls')).opacity };
      });
      assert.notEqual(seen.outline, 'none', `the focus on ${id} is shown`);
      await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
    }
    for (const id of order.slice(0, -1).reverse()) {
      await page.keyboard.press('Shift+Tab');
      assert.deepEqual(await focusAndKeys(page), { focused: id, keys: 0 });
    }
    assert.equal(await page.evaluate(() => window.verluhe.phase), 'running');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Enter and Space on a focused control press it; any other key still goes to the show', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
    await page.focus('#pause');
    await page.keyboard.press('Enter');
    await paused(page);
    assert.deepEqual(await focusAndKeys(page), { focused: 'pause', keys: 0 });
    await page.keyboard.press(' ');
    await page.waitForFunction(() => !window.verluhe.paused);
    assert.deepEqual(await focusAndKeys(page), { focused: 'pause', keys: 0 });

    await page.focus('#crt');
    await page.keyboard.press(' ');
    await page.waitForFunction(() => window.verluhe.crt);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !window.verluhe.crt);
    assert.deepEqual(await focusAndKeys(page), { focused: 'crt', keys: 0 });
    assert.equal(await page.evaluate(() => window.verluhe.phase), 'running');

    await page.keyboard.press('x');
    await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
    const { frame, ...key } = await page.evaluate(() => window.verluhe.keysPressed[0]);
    assert.ok(frame >= 10);
    assert.deepEqual(key, { character: 120, scanCode: 0 });
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Ctrl+F5 takes the picture, as in the window', async () => {
    const context = await browser.newContext({ acceptDownloads: true });
    const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
    await page.evaluate(() => window.verluhe.pause());
    const heldAt = await paused(page);
    const download = page.waitForEvent('download');
    await page.keyboard.press('Control+F5');
    assert.equal((await download).suggestedFilename(), `verluhe-${heldAt}.png`);
    assert.deepEqual(await page.evaluate(() => ({ paused: window.verluhe.paused, keys: window.verluhe.keysPressed.length, phase: window.verluhe.phase })),
      { paused: true, keys: 0, phase: 'running' });
    assert.deepEqual(errors, []);
    await context.close();
  });
});
