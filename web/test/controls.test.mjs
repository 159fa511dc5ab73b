// The page's controls as a visitor reaches them, in headless Chromium:
// nothing lies over the buttons or the picture, whatever the status line
// says, on a desktop and on a phone either way up; and the keyboard reaches
// every control (Tab and Shift+Tab move the focus, a focused control takes
// Enter and Space), with none of those keys reaching the show.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openPage, paused, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

// What lies on top at the centre of each shown button and at points all over
// the picture: the button itself, and the picture or a button over it.
function hitTest(page) {
  return page.evaluate(() => {
    const top = (x, y) => document.elementFromPoint(x, y);
    const buttons = Array.from(document.querySelectorAll('#controls button')).filter((button) => !button.hidden);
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
    return { buttons: buttons.length, missed };
  });
}

describe('nothing covers the buttons or the picture, paused or not', () => {
  const screens = [
    { name: 'a desktop', options: { viewport: { width: 1280, height: 800 } } },
    { name: 'an upright phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true } },
    { name: 'a phone on its side', options: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true } },
  ];
  for (const { name, options } of screens) {
    test(name, async () => {
      const context = await browser.newContext(options);
      const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
      const playing = await hitTest(page);
      assert.ok(playing.buttons >= 5, `${playing.buttons} buttons`);
      assert.deepEqual(playing.missed, []);

      await page.evaluate(() => window.verluhe.pause());
      await paused(page);
      await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Paused'));
      assert.deepEqual((await hitTest(page)).missed, []);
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
