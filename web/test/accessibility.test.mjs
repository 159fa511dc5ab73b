// The page for every visitor, in headless Chromium: axe-core finds nothing
// to fault at the start, paused and at the end, on a desktop and a phone;
// and every shown control reads at 4.5 : 1 or better against its own
// background, at full strength, also the pressed and the end's buttons.
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openPage, paused, runEnded, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// axe's violations of the page as it stands, one line each.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(() => window.axe.run(document).then((result) => result.violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`)));
  return found;
}

// The contrast of each shown control: its text against its background, and its opacity.
function controlContrasts(page) {
  return page.evaluate(() => {
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((value) => {
        const c = Number(value) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    return Array.from(document.querySelectorAll('#controls button')).filter((button) => !button.hidden).map((button) => {
      const style = getComputedStyle(button);
      return { id: button.id, contrast: ratio(luminance(style.color), luminance(style.backgroundColor)), opacity: getComputedStyle(document.getElementById('controls')).opacity };
    });
  });
}

const screens = [
  { name: 'a desktop', options: { viewport: { width: 1280, height: 800 } } },
  { name: 'a phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true } },
];

describe('axe finds nothing at the start, paused and at the end', () => {
  for (const { name, options } of screens) {
    test(name, async () => {
      const context = await browser.newContext(options);
      const { page, errors } = await openPage(context, `${server.url}?fps=60&press=120`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 5);
      assert.deepEqual(await violations(page), [], 'at the start');
      await page.evaluate(() => window.verluhe.pause());
      await paused(page);
      await page.click('#crt');
      assert.deepEqual(await violations(page), [], 'paused');
      for (const { id, contrast, opacity } of await controlContrasts(page)) {
        assert.ok(contrast >= 4.5, `${id}: ${contrast.toFixed(2)} : 1`);
        assert.equal(opacity, '1', `${id} at full strength`);
      }
      await page.evaluate(() => window.verluhe.resume());
      await runEnded(page);
      assert.deepEqual(await violations(page), [], 'at the end');
      for (const { id, contrast } of await controlContrasts(page)) assert.ok(contrast >= 4.5, `${id}: ${contrast.toFixed(2)} : 1`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('a screen reader is told what the show waits for, as it appears', () => {
  const told = (page) => page.evaluate(() => {
    const region = document.getElementById('told');
    return { live: region.getAttribute('aria-live'), text: region.textContent };
  });
  const pauseButton = (page) => page.evaluate(() => {
    const button = document.getElementById('pause');
    return { name: button.textContent, pressed: button.getAttribute('aria-pressed') };
  });
  for (const { name, options, paused: pausedText, hint } of [
    { name: 'a desktop', options: { viewport: { width: 1280, height: 800 } },
      paused: 'Paused. Any key or a click on the picture goes on; Step shows one frame more.',
      hint: 'The show waits here for a key: any key or a click on the picture ends it' },
    { name: 'a phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true },
      paused: 'Paused. A tap on the picture goes on; Step shows one frame more.',
      hint: 'The show waits here for a tap: a tap on the picture ends it' },
  ]) {
    test(`${name}: paused and the hint in a polite live region; Pause renamed, never also pressed`, async () => {
      const context = await browser.newContext(options);
      const { page, errors } = await openPage(context, `${server.url}?fps=150&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 5);
      assert.deepEqual(await told(page), { live: 'polite', text: '' });
      assert.deepEqual(await pauseButton(page), { name: 'Pause', pressed: null });
      await page.evaluate(() => window.verluhe.pause());
      await paused(page);
      assert.deepEqual(await told(page), { live: 'polite', text: pausedText });
      assert.deepEqual(await pauseButton(page), { name: 'Resume', pressed: null });
      assert.deepEqual(await violations(page), [], 'paused');
      await page.evaluate(() => window.verluhe.resume());
      await page.waitForFunction(() => !window.verluhe.paused);
      assert.deepEqual(await told(page), { live: 'polite', text: '' });
      assert.deepEqual(await pauseButton(page), { name: 'Pause', pressed: null });
      await page.waitForSelector('#hint', { state: 'visible', timeout: 30000 });
      assert.deepEqual(await told(page), { live: 'polite', text: hint });
      // Faded, its words go too.
      await page.waitForSelector('#hint', { state: 'hidden', timeout: 15000 });
      assert.deepEqual(await told(page), { live: 'polite', text: '' });
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
