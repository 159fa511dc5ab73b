// The page as a player, in headless Chromium: what a visitor is shown
// (loading line, labels, Play again focused, touch sizes, the end text
// on a phone, the pointer), Pause, the link that plays a run again, the
// run as a GIF and a frame as a PNG, each against the native program.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, statSync } from 'node:fs';
import { PNG } from 'pngjs';
import { browser, gifPictures, nativeFile, nativeRun, openPage, paused, runEnded, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

const frameLog = (page) => page.evaluate(() => window.verluhe.frameLog());
const formationOf = (log, frame) => Number(log.split('\n')[frame - 1].split(' ')[1]);
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

describe('what a visitor is shown', () => {
  test('a loading line until the first frame, then the picture with the pointer kept out of it', async () => {
    const page = await browser.context.newPage();
    let letWasmThrough;
    const wasmHeld = new Promise((resolve) => { letWasmThrough = resolve; });
    await page.route('**/verluhe.wasm', async (route) => {
      await wasmHeld;
      await route.continue();
    });
    await page.goto(`${server.url}?max-frames=100000`);
    await page.waitForSelector('#loading', { state: 'visible' });
    assert.equal(await page.evaluate(() => window.verluhe.framesDrawn), 0);
    // Nothing to keep yet: a file asked for now is refused in words, not played for ever.
    assert.equal(await page.evaluate(() => window.verluhe.saveGif({ save: false }).then(() => 'made', (error) => error.message)),
      'the show has not drawn a frame yet');
    letWasmThrough();
    await page.waitForSelector('#loading', { state: 'hidden' });
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('picture')).cursor), 'none');
    await page.close();
  });

  test('on a slow line the loading line counts the bytes of the program as they come', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const network = await context.newCDPSession(page);
    await network.send('Network.enable');
    // About 20 KB a second: the program takes seconds to come.
    await network.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 20000, uploadThroughput: 20000 });
    // Every count the loading line shows, from the first.
    await page.addInitScript(() => {
      window.loadingCounts = [];
      document.addEventListener('DOMContentLoaded', () => {
        const loading = document.getElementById('loading');
        new MutationObserver(() => {
          const kilobytes = /^Loading the show… (\d+) KB/.exec(loading.textContent);
          if (kilobytes) window.loadingCounts.push(Number(kilobytes[1]));
        }).observe(loading, { childList: true, characterData: true, subtree: true });
      });
    });
    await page.goto(`${server.url}?max-frames=100000`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.verluhe?.framesDrawn > 0, null, { timeout: 60000 }).catch(async (error) => {
      // What the page showed instead, for a load that never came to a frame.
      const shown = await page.evaluate(() => ({
        loading: document.getElementById('loading')?.textContent,
        status: document.getElementById('status')?.textContent,
        counts: window.loadingCounts,
      })).catch((why) => `nothing readable: ${why}`);
      throw new Error(`${error.message}; the page showed ${JSON.stringify(shown)}`);
    });
    const counts = [...new Set(await page.evaluate(() => window.loadingCounts))];
    assert.ok(counts.length >= 3, `counts seen: ${counts}`);
    assert.deepEqual(counts, [...counts].sort((a, b) => a - b), 'rising');
    await context.close();
  });

  test('link previews have a title, a description and a picture of the show', async () => {
    const { page } = await openPage(browser.context, `${server.url}?max-frames=100000`);
    const tags = await page.evaluate(() => Object.fromEntries(Array.from(document.querySelectorAll('meta[property^="og:"], meta[name="description"]'),
      (meta) => [meta.getAttribute('property') ?? meta.name, meta.content])));
    assert.equal(tags['og:title'], 'Verluhe 1995');
    assert.ok(tags['og:description'].length > 20 && tags.description.length > 20);
    const image = await page.request.get(new URL(tags['og:image'], server.url).href);
    assert.equal(image.status(), 200);
    const png = PNG.sync.read(await image.body());
    assert.deepEqual([png.width, png.height], [Number(tags['og:image:width']), Number(tags['og:image:height'])]);
    await page.close();
  });

  test('at the end the controls are plain to see and Play again has the focus: Enter plays again', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?press=477&fps=0`);
    await runEnded(page, 1);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1');
    assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('#controls button'))
      .filter((button) => !button.hidden).map((button) => button.textContent)), ['Play again', 'Copy link', 'Save GIF', 'CRT', 'Fullscreen']);
    await page.keyboard.press('Enter');
    await runEnded(page, 2);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('on a phone: 44 px buttons, a tap that reaches the show within a frame, the end text across the width', async () => {
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const { page, errors } = await openPage(phone, `${server.url}?log=1&fps=30`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 55);
    assert.equal(await page.isVisible('#hint'), false, 'no hint before the flicker');
    const sizes = await page.evaluate(() => Array.from(document.querySelectorAll('#controls button'))
      .filter((button) => !button.hidden).map((button) => button.getBoundingClientRect()));
    assert.ok(sizes.length >= 5);
    for (const size of sizes) assert.ok(size.width >= 44 && size.height >= 44, JSON.stringify(size));
    // The buttons sit below the picture, in the letterbox.
    const picture = await page.evaluate(() => document.getElementById('picture').getBoundingClientRect().bottom);
    for (const size of sizes) assert.ok(size.top >= picture, `a button at ${size.top} over the picture (to ${picture})`);

    await page.evaluate(() => window.addEventListener('pointerdown', () => { window.tappedAt = window.verluhe.framesDrawn; }, { capture: true }));
    await page.tap('#picture');
    const tappedAt = await page.evaluate(() => window.tappedAt);
    assert.equal(await runEnded(page), 0);
    const { keysPressed, log } = await page.evaluate(async () => ({ keysPressed: window.verluhe.keysPressed, log: await window.verluhe.frameLog() }));
    assert.equal(keysPressed.length, 1);
    assert.deepEqual({ character: keysPressed[0].character, scanCode: keysPressed[0].scanCode }, { character: 32, scanCode: 0 });
    assert.ok(keysPressed[0].frame - tappedAt <= 1, `tapped at frame ${tappedAt}, taken after frame ${keysPressed[0].frame}`);
    assert.deepEqual([formationOf(log, keysPressed[0].frame), formationOf(log, keysPressed[0].frame + 1)], [4, 5]);

    // The written columns (16 at least) of the PC's cells across the phone: "Verluhe   1995" is 14 of them.
    const text = await page.evaluate(() => {
      const screen = document.getElementById('text-screen').getBoundingClientRect();
      const first = document.querySelector('#text-screen .text-row span').getBoundingClientRect();
      return { x: screen.x, width: screen.width, lineWidth: first.width, fontSize: parseFloat(getComputedStyle(document.getElementById('text-screen')).fontSize) };
    });
    assert.equal(text.x, 0);
    assert.equal(text.width, 390);
    assert.ok(Math.abs(text.lineWidth - (390 * 14) / 16) < 2, `the closing line is ${text.lineWidth} px wide`);
    assert.ok(text.fontSize >= 30, `font size ${text.fontSize}`);
    assert.deepEqual(errors, []);
    await phone.close();
  });

  // The bytes on the wire, as a static host sends them (compressed where the browser accepts it), and uncompressed.
  test('the first load stays under 200,000 bytes: the recorder comes only when asked', async () => {
    const context = await browser.newContext();
    server.resetBytes();
    const { page } = await openPage(context, `${server.url}?press=477&fps=0`);
    await runEnded(page);
    const firstLoad = server.bytesServed();
    assert.ok(firstLoad < 200000, `${firstLoad} bytes`);
    // And as a host that does not compress would send it.
    const whole = server.filesServed().reduce((sum, file) => sum + statSync(file).size, 0);
    assert.ok(whole < 200000, `${whole} bytes uncompressed`);
    const recorderFiles = () => server.filesServed().filter((file) => /\/recorder(\.js|\.wasm|_worker\.js)$/.test(file)).length;
    assert.equal(recorderFiles(), 0);
    await page.evaluate(() => window.verluhe.saveGif({ save: false }));
    assert.equal(recorderFiles(), 3, 'the recorder was loaded when asked');
    // Each page, style sheet and script of the page's own as the build
    // writes it small: no comment and no indented line (a file copied as
    // written has both). The npm writers in lib/ come as published.
    const texts = server.filesServed().filter((file) => /\.(html|css|js)$/.test(file) && !file.includes('/lib/'));
    assert.ok(texts.length >= 13, texts.join(' '));
    for (const file of texts) {
      const lines = readFileSync(file, 'utf8').split('\n');
      assert.deepEqual(lines.filter((line) => /^\s+\S|^(\/\/|\/\*|<!--)/.test(line)), [], file);
    }
    await context.close();
  });
});

describe('Pause: no frame while paused, the next key goes on and is swallowed, the frame log as without', () => {
  // Paused in the flicker (frames 438 on, until the scripted key after frame 700).
  const cases = [
    { name: 'the Pause key, then Enter', pause: (page) => page.keyboard.press('Pause'), resume: (page) => page.keyboard.press('Enter') },
    // The pointer moves first, as a hand's does: over the picture the buttons rest hidden until it moves.
    { name: 'the button, then a click on the picture', pause: async (page) => { await page.mouse.move(5, 5); await page.click('#pause'); }, resume: (page) => page.click('#picture') },
    { name: 'pause() and resume()', pause: (page) => page.evaluate(() => window.verluhe.pause()), resume: (page) => page.evaluate(() => window.verluhe.resume()) },
  ];
  const native = nativeRun(['--press', '700']);
  for (const { name, pause, resume } of cases) {
    test(name, async () => {
      const { page, errors } = await openPage(browser.context, `${server.url}?press=700&fps=100&log=1`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 450);
      await pause(page);
      const heldAt = await paused(page);
      assert.ok(heldAt < 700, `held at ${heldAt}`);
      assert.equal(await page.evaluate(() => document.title), 'Verluhe 1995 (paused)');
      await page.waitForTimeout(1000);
      assert.equal(await page.evaluate(() => window.verluhe.framesDrawn), heldAt);
      assert.equal(await page.evaluate(() => window.verluhe.logLines.length), heldAt);
      await resume(page);
      await page.waitForFunction(() => !window.verluhe.paused);
      assert.equal(await runEnded(page), 0);
      assert.deepEqual(await page.evaluate(() => window.verluhe.keysPressed), []);
      assert.equal(await frameLog(page), native.frameLog);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

// The waits between the random test's keys come from this seed, printed so
// that a failing run can be played again (VERLUHE_TEST_SEED=N).
function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    // mulberry32
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test('a run played with real keys at random moments gives a link that plays the very same frames', async (t) => {
  const seed = Number(process.env.VERLUHE_TEST_SEED ?? Math.floor(Math.random() * 2 ** 32));
  t.diagnostic(`seed ${seed} (VERLUHE_TEST_SEED=${seed} plays these waits again)`);
  console.log(`random keys: seed ${seed}`);
  const random = seededRandom(seed);
  const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&log=1&pretype=65`);
  const keys = [
    (p) => p.keyboard.press('Enter'), (p) => p.keyboard.press('ArrowUp'), (p) => p.keyboard.press('x'),
    (p) => p.click('#picture'), (p) => p.keyboard.press('F1'), (p) => p.keyboard.press('Shift+F1'),
  ];
  // A key sends every later formation on at once, so the run ends soon after
  // the first: the first comes after a while, the others close together.
  for (let i = 0; await page.evaluate(() => window.verluhe.phase) === 'running'; i += 1) {
    await page.waitForTimeout(i === 0 ? 300 + random() * 2500 : 20 + random() * 200);
    if (await page.evaluate(() => window.verluhe.phase) !== 'running') break;
    await keys[i % keys.length](page);
  }
  await runEnded(page);
  const { link, keysPressed } = await page.evaluate(() => ({ link: window.verluhe.replayLink(), keysPressed: window.verluhe.keysPressed }));
  const played = await frameLog(page);
  assert.ok(keysPressed.length >= 2, `${keysPressed.length} keys (seed ${seed})`);
  assert.match(link, /pretype=65/);
  assert.match(link, /fps=60/);

  const replay = await openPage(browser.context, `${link}&log=1`);
  await runEnded(replay.page);
  assert.equal(await frameLog(replay.page), played, `seed ${seed}`);
  assert.deepEqual(await replay.page.evaluate(() => window.verluhe.keysPressed), []);
  assert.deepEqual([...errors, ...replay.errors], []);
  await replay.page.close();
  await page.close();
});

test('keys above 127 reach the replay link whole: é as 130, Ctrl+Up as ext:141, and the link plays them again', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?fps=30&log=1&max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 55);
  // é as a French layout's key gives it (the test's keyboard is a US one).
  await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'é', code: 'Digit2', bubbles: true, cancelable: true })));
  await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
  await page.keyboard.press('Control+ArrowUp');
  await page.waitForFunction(() => window.verluhe.keysPressed.length === 2);
  await runEnded(page);
  const { link, keysPressed } = await page.evaluate(() => ({ link: window.verluhe.replayLink(), keysPressed: window.verluhe.keysPressed }));
  assert.deepEqual(keysPressed.map(({ character, scanCode }) => ({ character, scanCode })), [{ character: 130, scanCode: 0 }, { character: 0, scanCode: 141 }]);
  const [first, second] = keysPressed.map((key) => key.frame);
  assert.equal(new URL(link).search, `?fps=30&max-frames=100000&press=${first}:130&press=${second}:ext:141`);

  // The replay takes the link's keys by the command line's rules: the same
  // frames, and the native program plays that run alike.
  const played = await frameLog(page);
  const replay = await openPage(browser.context, `${link}&log=1`);
  await runEnded(replay.page);
  assert.equal(await frameLog(replay.page), played);
  assert.equal(nativeRun(['--press', `${first}:130`, '--press', `${second}:ext:141`]).frameLog, played);
  assert.deepEqual([...errors, ...replay.errors], []);
  await replay.page.close();
  await page.close();
});

test('Copy link puts the replay link on the clipboard', async () => {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 30);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('clipboard'));
  const [copied, link, frame] = await page.evaluate(async () => [await navigator.clipboard.readText(), window.verluhe.replayLink(), window.verluhe.keysPressed[0].frame]);
  assert.equal(copied, link);
  assert.equal(new URL(link).search, `?fps=60&max-frames=100000&press=${frame}:13`);
  // The note goes by itself.
  await page.waitForFunction(() => document.getElementById('status').textContent === '', null, { timeout: 10000 });
  assert.deepEqual(errors, []);
  await context.close();
});

describe('the run as a GIF: the same pictures and delays as the native recorder', () => {
  test('the whole run, at its end', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?press=477&pretype=ext:72&fps=0`);
    await runEnded(page);
    const bytes = Buffer.from(await page.evaluate(async () => Array.from(await window.verluhe.saveGif({ save: false }))));
    const native = nativeFile(['--press', '477', '--pretype', 'ext:72', '--record', '{out}'], 'show.gif');
    const made = gifPictures(bytes);
    const expected = gifPictures(native);
    assert.deepEqual({ ...made, pictures: made.pictures.length }, { ...expected, pictures: expected.pictures.length });
    assert.deepEqual(made.pictures, expected.pictures);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the run so far, paused with a key and a break to come', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&break=400`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 60);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.verluhe.keysPressed.length === 1);
    await page.evaluate(() => window.verluhe.pause());
    const heldAt = await paused(page);
    const key = await page.evaluate(() => window.verluhe.keysPressed[0]);
    const bytes = Buffer.from(await page.evaluate(async () => Array.from(await window.verluhe.saveGif({ save: false }))));
    const native = nativeFile(['--press', `${key.frame}:13`, '--break', '400', '--max-frames', String(heldAt), '--record', '{out}'], 'so-far.gif');
    assert.deepEqual(gifPictures(bytes).pictures, gifPictures(native).pictures);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('the recorder and a slow pace', () => {
  // What saveGif settles to, within a deadline: 'made' and the bytes, or why not.
  const saved = (page, options) => page.evaluate((asked) => Promise.race([
    window.verluhe.saveGif(asked).then((bytes) => ({ made: Array.from(bytes) }), (error) => ({ refused: error.message })),
    new Promise((settle) => { setTimeout(() => settle({ unsettled: true }), 120000); }),
  ]), options);

  test('a slow run is kept, the delays longer than an image holds carried on by images that show nothing new', async () => {
    // At 0.001 frames a second each frame lasts 1,000 s, more than the 655 s an image can hold.
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=0.001&press=477`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
    const answer = await saved(page, { save: false, frame: 300 });
    assert.ok(answer.made, JSON.stringify(answer));
    const gif = gifPictures(Buffer.from(answer.made));
    assert.equal(gif.pictures.reduce((sum, { delay }) => sum + delay, 0), 300 * 100000);
    assert.ok(gif.pictures.length > 300 && gif.pictures.length <= 600 + 1, `${gif.pictures.length} images`);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a run whose GIF would need absurd filler images is refused, and saveGif rejects with why', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=0.0001&max-frames=100000`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 1);
    assert.deepEqual(await saved(page, { save: false, frame: 100000 }),
      { refused: 'the GIF would need over 10000 images that show nothing new: the run\'s pace is too slow for a GIF' });
    // The recorder is whole again for the next file.
    const next = await saved(page, { save: false, frame: 1 });
    assert.ok(next.made?.length > 0, JSON.stringify(next).slice(0, 200));
    assert.deepEqual(errors, []);
    await page.close();
  });
});

test('the picture on screen as an indexed PNG, 4:3, the native --screenshot with --scale-png 2', async () => {
  const { page, errors } = await openPage(browser.context, `${server.url}?fps=120&max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 240);
  await page.evaluate(() => window.verluhe.pause());
  const heldAt = await paused(page);
  const bytes = Buffer.from(await page.evaluate(async () => Array.from(await window.verluhe.savePicture({ save: false }))));
  const native = nativeFile(['--max-frames', String(heldAt), '--screenshot', `${heldAt}:{out}`, '--scale-png', '2'], 'frame.png');
  assert.equal(bytes[25], 3, 'colour type 3: indexed');
  // A PNG's palette: its PLTE chunk, three bytes an entry, its length the word before the name.
  const paletteEntries = (png) => png.readUInt32BE(png.indexOf('PLTE') - 4) / 3;
  assert.equal(paletteEntries(bytes), paletteEntries(native), 'the palette is as long as the program\'s own');
  assert.ok(paletteEntries(native) < 256, 'the palette ends at the highest entry the picture uses');
  const made = PNG.sync.read(bytes);
  const expected = PNG.sync.read(native);
  assert.deepEqual([made.width, made.height], [640, 480]);
  assert.equal(sha256(made.data), sha256(expected.data));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a screenshot from PrtSc is saved as verluhe-FRAME.png', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const { page, errors } = await openPage(context, `${server.url}?max-frames=100000&fps=60`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 20);
  await page.evaluate(() => window.verluhe.pause());
  const heldAt = await paused(page);
  const download = page.waitForEvent('download');
  await page.keyboard.press('PrintScreen');
  assert.equal((await download).suggestedFilename(), `verluhe-${heldAt}.png`);
  assert.equal(await page.evaluate(() => window.verluhe.paused), true, 'PrtSc is no key for the show');
  assert.deepEqual(errors, []);
  await context.close();
});

// Makes the page seem out of sight (hidden) or seen again, as a switch of
// tabs or a phone's screen going off does (headless Chromium never hides
// a page by itself).
const seen = (page, visible) => page.evaluate((shown) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (shown ? 'visible' : 'hidden') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => !shown });
  document.dispatchEvent(new Event('visibilitychange'));
}, visible);

// The frame count once `ticks` more animation frames have passed.
const framesAfterTicks = (page, ticks) => page.evaluate((n) => new Promise((done) => {
  const tick = () => (n-- > 0 ? requestAnimationFrame(tick) : done(window.verluhe.framesDrawn));
  tick();
}), ticks);

describe('a phone\'s own habits', () => {
  test('the screen kept on while the show plays, let go when it is paused, out of sight or over', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    // Every lock the page asks for, and whether it is still held.
    await context.addInitScript(() => {
      window.screenLocks = [];
      const request = navigator.wakeLock.request.bind(navigator.wakeLock);
      navigator.wakeLock.request = (type) => request(type).then((lock) => {
        window.screenLocks.push({ type, lock });
        return lock;
      });
    });
    const { page, errors } = await openPage(context, `${server.url}?fps=60&max-frames=100000`);
    const held = () => page.waitForFunction(() => window.screenLocks.filter(({ lock }) => !lock.released).length === 1
      && window.screenLocks.every(({ type }) => type === 'screen'));
    const free = () => page.waitForFunction(() => window.screenLocks.length > 0 && window.screenLocks.every(({ lock }) => lock.released));
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 5);
    await held();
    await page.evaluate(() => window.verluhe.pause());
    await paused(page);
    await free();
    await page.evaluate(() => window.verluhe.resume());
    await held();
    await seen(page, false);
    await free();
    await seen(page, true);
    await held();
    await page.click('#break');
    await runEnded(page, 1);
    await free();
    // No pull to reload over the picture, and the picture's box in the window seen now.
    const box = await page.evaluate(() => ({
      overscroll: [getComputedStyle(document.documentElement).overscrollBehaviorY, getComputedStyle(document.body).overscrollBehaviorY],
      height: getComputedStyle(document.getElementById('stage')).getPropertyValue('--box-height').trim(),
    }));
    assert.deepEqual(box, { overscroll: ['none', 'none'], height: 'min(100dvh, calc(100dvw * 3 / 4))' });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('out of sight the show holds and goes on when seen again, paced afresh, the frame log as it was', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?fps=60&max-frames=400&log=1`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 30);
    await seen(page, false);
    const heldAt = await paused(page);
    assert.equal(await page.title(), 'Verluhe 1995 (paused)');
    assert.equal(await framesAfterTicks(page, 30), heldAt, 'no frame while out of sight');
    await seen(page, true);
    await page.waitForFunction(() => !window.verluhe.paused);
    // Paced afresh: ten frames take ten frames' time, with no burst to catch up.
    const started = await page.evaluate(() => ({ at: performance.now(), frames: window.verluhe.framesDrawn }));
    await page.waitForFunction((frames) => window.verluhe.framesDrawn >= frames + 10, started.frames);
    const took = await page.evaluate((at) => performance.now() - at, started.at);
    assert.ok(took >= (9 * 1000) / 60, `ten frames in ${took.toFixed(1)} ms`);
    // A show the visitor held stays held when seen again.
    await page.evaluate(() => window.verluhe.pause());
    const visitorHeld = await paused(page);
    await seen(page, false);
    await seen(page, true);
    assert.equal(await framesAfterTicks(page, 30), visitorHeld);
    assert.equal(await page.evaluate(() => window.verluhe.paused), true);
    await page.evaluate(() => window.verluhe.resume());
    const native = nativeRun(['--max-frames', '400']);
    assert.equal(await runEnded(page), native.exitCode);
    assert.deepEqual(await page.evaluate(() => window.verluhe.keysPressed), []);
    assert.equal(await frameLog(page), native.frameLog);
    assert.deepEqual(errors, []);
  });
});
