// What the page tells a visitor and how it keeps its word, in headless
// Chromium: no hint at the start, the hint in the flicker where the show
// waits for a key; a paused box with Step; a shared run's line and its rule
// for the visitor's keys; Save GIF's progress, Cancel, one at a time, and
// file names apart; the flicker said before it comes; the embedded page.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, embedInHost, gifPictures, nativeFile, nativeRun, openPage, paused, runEnded, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

const FLICKER = 13;

describe('the hint: none at the start, in the flicker that a key or a tap ends the show', () => {
  const screens = [
    { name: 'a desktop', options: { viewport: { width: 1280, height: 800 } }, text: 'The show waits here for a key: any key or a click on the picture ends it' },
    { name: 'a phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }, text: 'The show waits here for a tap: a tap on the picture ends it' },
  ];
  for (const { name, options, text } of screens) {
    test(name, async () => {
      const context = await browser.newContext(options);
      const { page, errors } = await openPage(context, `${server.url}?fps=150&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 5);
      assert.equal(await page.isVisible('#hint'), false);
      // Nothing at the start invites a key: the show's one key ends it.
      const words = await page.evaluate(() => [document.querySelector('meta[name="description"]').content,
        document.getElementById('picture').getAttribute('aria-label'), document.body.innerText].join('\n'));
      assert.doesNotMatch(words, /press any key|move the show on/i);

      await page.waitForFunction((flicker) => window.verluhe.formation === flicker, FLICKER, { timeout: 20000 });
      await page.waitForSelector('#hint', { state: 'visible' });
      assert.equal(await page.innerText('#hint'), text);
      if (options.hasTouch) await page.tap('#picture');
      else await page.keyboard.press('x');
      await page.waitForSelector('#hint', { state: 'hidden', timeout: 5000 });
      assert.equal(await runEnded(page), 0);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

test('paused: a box says how to go on, Step shows one frame more and holds again', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
  assert.equal(await page.isVisible('#paused'), false);
  assert.equal(await page.isVisible('#step'), false);
  await page.click('#pause');
  const heldAt = await paused(page);
  assert.match(await page.innerText('#paused'), /^Paused\. Any key or a click on the picture goes on/);
  for (let step = 1; step <= 3; step += 1) {
    await page.click('#step');
    await page.waitForFunction((frame) => window.verluhe.framesDrawn === frame && window.verluhe.paused, heldAt + step);
  }
  assert.equal(await page.isVisible('#paused'), true);
  await page.click('#picture');
  await page.waitForFunction(() => !window.verluhe.paused);
  await page.waitForSelector('#paused', { state: 'hidden' });
  assert.equal(await page.isVisible('#step'), false);
  assert.deepEqual(await page.evaluate(() => window.verluhe.keysPressed), []);
  assert.deepEqual(errors, []);
  await page.close();
});

describe('a shared run: the page says what it replays and when it is the visitor\'s', () => {
  const cases = [
    { query: 'press=150:13&press=160', text: 'Replaying a shared run: 2 keys, to frame 160.', lastFrame: 160 },
    { query: 'press=120&break=180', text: 'Replaying a shared run: 1 key and 1 break, to frame 180.', lastFrame: 180 },
  ];
  for (const { query, text, lastFrame } of cases) {
    test(`${query}: played out, then the visitor's`, async () => {
      const { page, errors } = await openPage(browser.context, `${server.url}?${query}&fps=60&max-frames=100000`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 20);
      assert.equal(await page.innerText('#replay'), `${text} A key or a tap of yours joins it and makes the run your own.`);
      await page.waitForFunction((frame) => window.verluhe.framesDrawn > frame || window.verluhe.phase === 'ended', lastFrame, { timeout: 20000 });
      if (await page.evaluate(() => window.verluhe.phase) === 'running') {
        assert.equal(await page.innerText('#replay'), 'The shared run has played out: from here on the show is yours.');
      }
      await runEnded(page);
      await page.waitForSelector('#replay', { state: 'hidden' });
      assert.deepEqual(await page.evaluate(() => window.verluhe.keysPressed), []);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('a key of the visitor\'s during the replay joins it: the run is theirs, the link\'s later keys still come', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?break=2000&fps=60&max-frames=100000&log=1`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 30);
    assert.equal(await page.evaluate(() => window.verluhe.ownRun), false);
    await page.keyboard.press('x');
    await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
    assert.equal(await page.evaluate(() => window.verluhe.ownRun), true);
    assert.equal(await page.innerText('#replay'), 'Your key joined the shared run: it is your own run now (the link\'s later keys still come).');
    // The note goes by itself; the key ends the show as any key does.
    await page.waitForSelector('#replay', { state: 'hidden', timeout: 10000 });
    assert.equal(await runEnded(page), 0);
    const key = await page.evaluate(() => window.verluhe.keysPressed[0]);
    assert.equal(await page.evaluate(() => window.verluhe.frameLog()), nativeRun(['--press', `${key.frame}:120`, '--break', '2000']).frameLog);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('keys typed before the start: said once, the run is the visitor\'s from the first frame', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?pretype=65,66&fps=60&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
    assert.equal(await page.innerText('#replay'), 'A shared run: 2 keys typed before it began; from here on the show is yours.');
    await page.waitForSelector('#replay', { state: 'hidden', timeout: 10000 });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('Save GIF: progress, Cancel, one at a time, each file its own name', () => {
  // Counts the GIFs asked of the recorder, however the page asks.
  const countGifRequests = (context) => context.addInitScript(() => {
    window.gifRequests = 0;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, ...rest) {
      if (message?.what === 'gif') window.gifRequests += 1;
      return post.call(this, message, ...rest);
    };
  });

  test('a long run: frames done of all, a second click starts no other, Cancel gives it up and no file comes', async () => {
    const context = await browser.newContext({ acceptDownloads: true, serviceWorkers: 'block' });
    await countGifRequests(context);
    const { page, errors } = await openPage(context, `${server.url}?fps=0&max-frames=6000`);
    assert.equal(await runEnded(page), 3);
    let downloads = 0;
    page.on('download', () => { downloads += 1; });
    await page.click('#save-gif');
    // The button says it is busy (aria-disabled), and a click on it all the same starts nothing.
    await page.click('#save-gif', { force: true });
    await page.waitForFunction(() => window.verluhe.gif?.done > 0, null, { timeout: 30000 });
    const { gif, line, disabled } = await page.evaluate(() => ({ gif: window.verluhe.gif, line: document.getElementById('status').textContent,
      disabled: document.getElementById('save-gif').getAttribute('aria-disabled') }));
    assert.equal(gif.total, 6000);
    assert.match(line, /^Making the GIF: \d+ of 6000 frames…$/);
    assert.equal(disabled, 'true');
    assert.equal(await page.evaluate(() => window.gifRequests), 1);
    await page.click('#cancel-gif');
    await page.waitForFunction(() => window.verluhe.gif === null);
    assert.equal(await page.textContent('#status'), 'The GIF was cancelled.');
    assert.equal(await page.isVisible('#cancel-gif'), false);
    assert.equal(await page.getAttribute('#save-gif', 'aria-disabled'), null);
    await page.waitForFunction(() => document.getElementById('status').textContent === '', null, { timeout: 10000 });
    assert.equal(downloads, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('two GIFs of one run are two files of their own names, each the native recorder\'s', async () => {
    const context = await browser.newContext({ acceptDownloads: true, serviceWorkers: 'block' });
    const { page, errors } = await openPage(context, `${server.url}?press=477&fps=0`);
    await runEnded(page);
    const names = [];
    const native = gifPictures(nativeFile(['--press', '477', '--record', '{out}'], 'show.gif')).pictures;
    for (let i = 0; i < 2; i += 1) {
      const download = page.waitForEvent('download');
      await page.click('#save-gif');
      const file = await download;
      names.push(file.suggestedFilename());
      const bytes = await new Promise((done, failed) => {
        file.createReadStream().then((stream) => {
          const chunks = [];
          stream.on('data', (chunk) => chunks.push(chunk));
          stream.on('end', () => done(Buffer.concat(chunks)));
          stream.on('error', failed);
        }, failed);
      });
      assert.deepEqual(gifPictures(bytes).pictures, native);
      await page.waitForFunction(() => window.verluhe.gif === null);
    }
    for (const name of names) assert.match(name, /^verluhe-\d+-frames-\d{8}-\d{6}(-\d+)?\.gif$/);
    assert.notEqual(names[0], names[1]);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the flicker, said before it comes', () => {
  test('for everyone: a line at the start that goes by itself', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
    assert.equal(await page.innerText('#flicker-note'), 'Near its end the show flickers fast.');
    await page.waitForSelector('#flicker-note', { state: 'hidden', timeout: 15000 });
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('with reduced motion asked for: the show waits for Play, which the keyboard reaches', async () => {
    const context = await browser.newContext({ reducedMotion: 'reduce' });
    const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
    await page.waitForSelector('#reduced-motion', { state: 'visible' });
    assert.match(await page.innerText('#reduced-motion'), /flickers fast/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'play');
    assert.equal(await page.evaluate(() => window.verluhe.framesDrawn), 0);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 5);
    assert.equal(await page.isVisible('#reduced-motion'), false);
    assert.deepEqual(await page.evaluate(() => window.verluhe.keysPressed), [], 'the Enter that played is no key for the show');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// The ids of the page's buttons that are laid out (not hidden, not left out).
const shownButtons = (where) => where.evaluate(() => Array.from(document.querySelectorAll('#controls button'))
  .filter((button) => button.getClientRects().length > 0).map((button) => button.id));
// Whether the controls show (not faded out while idle).
const controlsShown = (where) => where.evaluate(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
const controlsGone = (where) => where.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '0', null, { timeout: 10000 });

test('embedded (?embed=1): the picture, Pause in its corner, Play to begin, a link to the full page', async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const { page, errors } = await openPage(context, `${server.url}?embed=1&fps=60&press=5000`);
  await page.waitForSelector('#play', { state: 'visible' });
  assert.equal(await page.evaluate(() => window.verluhe.framesDrawn), 0);
  await page.click('#play');
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 5);
  assert.deepEqual(await shownButtons(page), ['pause'], 'of the controls only Pause, in the corner');
  assert.equal(await page.isVisible('#replay'), false);
  const link = await page.evaluate(() => ({ href: document.getElementById('full-page').getAttribute('href'), target: document.getElementById('full-page').target }));
  assert.deepEqual(link, { href: '/?fps=60&press=5000', target: '_blank' });
  // A click on the picture is still the show's key.
  await page.click('#picture');
  await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
  assert.equal(await runEnded(page), 0);
  assert.deepEqual(await shownButtons(page), ['play-again'], 'at the end, Play again');
  assert.deepEqual(errors, []);
  await context.close();
});

test('embedded in a page of another origin: no focus taken on load, the host keeps its keys', async () => {
  const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
  const { page, frame, errors, close } = await embedInHost(context, '&fps=60&max-frames=100000');
  try {
    await frame.waitForSelector('#play', { state: 'visible' });
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    assert.equal(await frame.evaluate(() => document.hasFocus()), false);
    assert.equal(await frame.evaluate(() => document.activeElement.tagName), 'BODY');
    // The host's Space stays the host's: Play is not pressed by it.
    await page.keyboard.press(' ');
    await page.keyboard.press(' ');
    assert.deepEqual(await page.evaluate(() => window.hostKeys), [' ', ' ']);
    assert.deepEqual(await frame.evaluate(() => ({ runs: window.verluhe.runs, frames: window.verluhe.framesDrawn })), { runs: 0, frames: 0 });
    // Once the visitor turns to it, it plays and takes their keys.
    await frame.click('#play');
    await frame.waitForFunction(() => window.verluhe.framesDrawn >= 5);
    await page.keyboard.press('x');
    await frame.waitForFunction(() => window.verluhe.keysPressed.length === 1);
    assert.deepEqual(await page.evaluate(() => window.hostKeys), [' ', ' ']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await close();
  }
});

describe('embedded in another page: Pause in the corner, shown at a pointer move, a focus or a tap', () => {
  test('with a mouse and the keyboard', async () => {
    const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
    const { page, frame, errors, close } = await embedInHost(context, '&fps=60&max-frames=100000');
    try {
      await frame.click('#play');
      await frame.waitForFunction(() => window.verluhe.framesDrawn >= 5);
      assert.deepEqual(await shownButtons(frame), ['pause']);
      // In the lower left corner of the picture.
      const corner = await frame.evaluate(() => {
        const button = document.getElementById('pause').getBoundingClientRect();
        return { left: button.left < window.innerWidth / 4, low: button.bottom > (window.innerHeight * 3) / 4 };
      });
      assert.deepEqual(corner, { left: true, low: true });
      await controlsGone(frame);
      // A pointer move over the embed brings Pause back; a click on it holds the show.
      const box = await (await page.$('#show')).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await frame.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
      await frame.click('#pause');
      await paused(frame);
      assert.deepEqual(await shownButtons(frame), ['pause', 'step']);
      assert.equal(await frame.textContent('#pause'), 'Resume');
      await frame.click('#pause');
      await frame.waitForFunction(() => !window.verluhe.paused);
      // Gone again; the keyboard's focus brings it back, and Space on it holds the show.
      await controlsGone(frame);
      await frame.focus('#pause');
      await frame.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
      await page.keyboard.press(' ');
      await paused(frame);
      assert.deepEqual(await frame.evaluate(() => window.verluhe.keysPressed), []);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await close();
    }
  });

  test('with touch: the first tap shows Pause, never reaching the show; a tap on it holds the show', async () => {
    const context = await browser.newContext({ viewport: { width: 900, height: 600 }, hasTouch: true, isMobile: true });
    const { page, frame, errors, close } = await embedInHost(context, '&fps=60&max-frames=100000');
    try {
      await frame.tap('#play');
      await frame.waitForFunction(() => window.verluhe.framesDrawn >= 5);
      await controlsGone(frame);
      const box = await (await page.$('#show')).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await frame.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
      assert.equal(await frame.evaluate(() => window.verluhe.keysPressed.length), 0);
      await frame.tap('#pause');
      await paused(frame);
      assert.ok(await controlsShown(frame));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await close();
    }
  });
});
