// The monitor's look in the page (?crt=1, the CRT button): two scanlines
// for each of the 200 rows in the real pixels of the picture's box where it
// has room for them, softened without lines where it has not, the colours
// of the plain picture on average, and the exact picture in everything the
// page keeps (the frame log, the replay link, the GIF, the PNG).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { PNG } from 'pngjs';
import { browser, gifPictures, nativeFile, nativeLook, nativeRun, openPage, paused, runEnded, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const canvasSize = (page) => page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height]);

// The picture as the visitor sees it, without the controls over it.
async function pictureShot(page) {
  await page.evaluate(() => { for (const id of ['controls', 'hint', 'status']) document.getElementById(id).style.visibility = 'hidden'; });
  const shot = PNG.sync.read(await page.locator('#picture').screenshot());
  await page.evaluate(() => { for (const id of ['controls', 'hint', 'status']) document.getElementById(id).style.visibility = ''; });
  return shot;
}

// The mean of each channel, and of every line's brightness.
function measure(shot) {
  const mean = [0, 0, 0];
  const lines = [];
  for (let y = 0; y < shot.height; y += 1) {
    let line = 0;
    for (let x = 0; x < shot.width; x += 1) {
      const at = (y * shot.width + x) * 4;
      for (let c = 0; c < 3; c += 1) mean[c] += shot.data[at + c];
      line += shot.data[at] + shot.data[at + 1] + shot.data[at + 2];
    }
    lines.push(line / shot.width);
  }
  return { mean: mean.map((sum) => sum / (shot.width * shot.height)), lines };
}

// In a picture 800 lines tall each of the 400 scanlines is two lines, the
// first on the beam, the second on the gap after it: the brightness of the
// first lines against that of the second.
function scanlinesOverGaps(lines) {
  let [lit, dark] = [0, 0];
  lines.forEach((value, y) => {
    if (y % 2 === 0) lit += value;
    else dark += value;
  });
  return lit / dark;
}

// The brightness of the lines through the middle of the screen rows against
// that of the lines between two rows, on a picture `rows` screen rows tall.
function rowsOverBorders(lines, rows) {
  let [middles, borders, middleCount, borderCount] = [0, 0, 0, 0];
  lines.forEach((value, y) => {
    const inRow = (((y + 0.5) * rows) / lines.length) % 1;  // 0.5: the row's centre
    if (Math.abs(inRow - 0.5) < 0.2) [middles, middleCount] = [middles + value, middleCount + 1];
    if (Math.abs(inRow - 0.5) > 0.35) [borders, borderCount] = [borders + value, borderCount + 1];
  });
  return middles / middleCount / (borders / borderCount);
}

// The canvas's pixels: as the look's worker holds them, or as the page put
// them itself where it could not hand the canvas over.
async function canvasPixels(page, handedOver) {
  const read = await page.evaluate(async (handedOver) => {
    if (handedOver) {
      const { shown, width, height } = await window.verluhe.lookPicture();
      return { pixels: Array.from(shown), width, height };
    }
    const canvas = document.getElementById('picture');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { pixels: Array.from(data), width: canvas.width, height: canvas.height };
  }, handedOver);
  return { ...read, pixels: Buffer.from(read.pixels) };
}

// Where the page's picture first differs from the native one, if it does.
function firstDifference(pixels, native, width) {
  const at = pixels.findIndex((byte, index) => byte !== native[index]);
  return at < 0 ? 'none' : `pixel (${(at >> 2) % width}, ${Math.floor((at >> 2) / width)}), channel ${at % 4}: ${pixels[at]} against ${native[at]}`;
}

describe('the monitor\'s look', () => {
  // The look's picture byte for byte the native window's (--crt) of the
  // same frame for the same box: with scanlines, without, softened across or
  // 320 wide, at 1 x and 2 x, drawn in the worker on the canvas it holds and
  // by the page itself where a canvas cannot be handed over.
  for (const { viewport, scale = 1, canvas, handedOver = true } of [
    { viewport: { width: 1067, height: 800 }, canvas: [1067, 800] },
    { viewport: { width: 1000, height: 700 }, canvas: [933, 700] },
    { viewport: { width: 960, height: 720 }, canvas: [320, 720] },
    { viewport: { width: 640, height: 480 }, scale: 2, canvas: [320, 960] },
    { viewport: { width: 800, height: 450 }, scale: 2, canvas: [1200, 900] },
    { viewport: { width: 1067, height: 800 }, canvas: [1067, 800], handedOver: false },
  ]) {
    const what = `${viewport.width} x ${viewport.height}${scale > 1 ? ` at ${scale} x` : ''}`;
    test(`the native picture, in a window of ${what} (canvas ${canvas.join(' x ')})${handedOver ? '' : ', put by the page'}`, async () => {
      const context = await browser.newContext({ viewport, deviceScaleFactor: scale });
      if (!handedOver) await context.addInitScript(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
      const { page, errors } = await openPage(context, `${server.url}?max-frames=100000&crt=1`);
      await page.waitForFunction(() => window.verluhe.framesDrawn >= 300);
      await page.evaluate(() => window.verluhe.pause());
      await paused(page);
      await page.evaluate(() => document.getElementById('crt').click());
      await page.waitForFunction(() => document.getElementById('picture').height === 200);
      const frame = await canvasPixels(page, handedOver);
      assert.deepEqual([frame.width, frame.height], [320, 200]);
      await page.evaluate(() => document.getElementById('crt').click());
      await page.waitForFunction((height) => document.getElementById('picture').height === height, canvas[1]);
      const shown = await canvasPixels(page, handedOver);
      assert.deepEqual([shown.width, shown.height], canvas);
      // The picture's box in device pixels, as the page measures it.
      const box = await page.evaluate(() => {
        const { width, height } = document.getElementById('picture').getBoundingClientRect();
        return [Math.round(width * devicePixelRatio), Math.round(height * devicePixelRatio)];
      });
      const native = nativeLook(frame.pixels, ...box);
      assert.deepEqual([shown.width, shown.height], [native.width, native.height]);
      assert.ok(shown.pixels.equals(native.pixels), `first difference: ${firstDifference(shown.pixels, native.pixels, native.width)}`);
      assert.ok(new Set(frame.pixels).size > 8, 'a frame with something in it');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }


  test('scanlines in the real pixels of the box, the plain colours on average; the button takes the look off at once, even paused', async () => {
    const context = await browser.newContext({ viewport: { width: 1067, height: 800 } });
    const { page, errors } = await openPage(context, `${server.url}?max-frames=100000&crt=1`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 300);
    await page.evaluate(() => window.verluhe.pause());
    const heldAt = await paused(page);
    assert.equal(await page.evaluate(() => window.verluhe.crt), true);
    assert.equal(await page.getAttribute('#crt', 'aria-pressed'), 'true');
    assert.deepEqual(await canvasSize(page), [1067, 800], 'the box\'s 800 lines and its columns, softened across');
    const crt = measure(await pictureShot(page));

    await page.evaluate(() => document.getElementById('crt').click());
    await page.waitForFunction(() => document.getElementById('picture').height === 200);
    assert.equal(await page.evaluate(() => window.verluhe.framesDrawn), heldAt, 'the held frame again, no new one');
    assert.equal(await page.getAttribute('#crt', 'aria-pressed'), 'false');
    const plain = measure(await pictureShot(page));

    const crtRatio = scanlinesOverGaps(crt.lines);
    const plainRatio = scanlinesOverGaps(plain.lines);
    assert.ok(crtRatio > 1.5, `scanlines ${crtRatio.toFixed(2)} times as bright as the gaps after them`);
    assert.ok(plainRatio < 1.1 && plainRatio > 0.9, `the plain picture has no scanlines (${plainRatio.toFixed(2)})`);
    for (let c = 0; c < 3; c += 1) {
      assert.ok(Math.abs(crt.mean[c] - plain.mean[c]) <= 2, `channel ${c}: ${crt.mean[c].toFixed(2)} against ${plain.mean[c].toFixed(2)}`);
    }
    assert.ok(plain.mean[2] > 20, 'a picture with something in it');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('in a box too small for scanlines the look has none, nor dark borders between the rows', async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
    const { page, errors } = await openPage(context, `${server.url}?max-frames=100000&crt=1`);
    await page.waitForFunction(() => window.verluhe.framesDrawn >= 300);
    await page.evaluate(() => window.verluhe.pause());
    await paused(page);
    assert.deepEqual(await canvasSize(page), [320, 720], 'columns three times each');
    const crt = measure(await pictureShot(page));
    const ratio = rowsOverBorders(crt.lines, 200);
    assert.ok(ratio > 0.9 && ratio < 1.1, `the rows' middles ${ratio.toFixed(2)} times as bright as their borders`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('loaded only when asked; at 2 x the canvas takes the device pixels; Play again keeps the look', async () => {
    const context = await browser.newContext({ viewport: { width: 640, height: 480 }, deviceScaleFactor: 2 });
    server.resetBytes();
    // At the VGA's pace, so that the look, loaded when asked, is there while the run still plays.
    const { page, errors } = await openPage(context, `${server.url}?press=10`);
    await runEnded(page);
    const lookFiles = () => server.filesServed().filter((file) => /\/look\.(js|wasm)$/.test(file)).length;
    assert.equal(lookFiles(), 0, 'the look is not part of the first load');
    await page.click('#crt');
    await page.click('#play-again');
    await page.waitForFunction(() => window.verluhe.runs === 2 && window.verluhe.framesDrawn >= 1);
    assert.equal(await page.evaluate(() => window.verluhe.crt), true);
    await page.waitForFunction(() => document.getElementById('picture').height === 960, null, { timeout: 5000 }).catch(() => {});
    assert.deepEqual(await canvasSize(page), [320, 960]);
    assert.equal(lookFiles(), 2);
    await runEnded(page, 2);
    await page.click('#crt');
    await page.click('#play-again');
    await page.waitForFunction(() => window.verluhe.runs === 3 && window.verluhe.framesDrawn >= 1);
    assert.deepEqual(await canvasSize(page), [320, 200], 'off: the plain frame, pixelated');
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Where the look cannot be had (its program or its worker's script not
  // loaded), the page says so in one line and goes on with the plain picture
  // on its own canvas; a later ask tries again.
  for (const missing of ['look.wasm', 'look_worker.js']) {
    test(`without ${missing} the plain picture goes on, and a line says why`, async () => {
      const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
      let refused = true;
      await context.route(`**/${missing}`, (route) => (refused ? route.fulfill({ status: 404, body: '' }) : route.continue()));
      const { page } = await openPage(context, `${server.url}?max-frames=100000&crt=1`);
      await page.waitForFunction(() => document.getElementById('status').textContent.includes('the CRT look could not be had'));
      const drawn = await page.evaluate(() => window.verluhe.framesDrawn);
      await page.waitForFunction((drawn) => window.verluhe.framesDrawn > drawn + 10, drawn);
      assert.deepEqual(await canvasSize(page), [320, 200]);
      assert.equal(await page.evaluate(() => window.verluhe.lookSize), null, 'the page still draws its canvas');
      const pixels = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        return new Set(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data).size;
      });
      assert.ok(pixels > 8, 'a picture with something in it');
      refused = false;
      await page.evaluate(() => { document.getElementById('crt').click(); document.getElementById('crt').click(); });
      await page.waitForFunction(() => document.getElementById('picture').height === 720);
      await context.close();
    });
  }

  test('the frame log, the replay link, the GIF and the PNG keep the exact picture', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?press=477&pretype=ext:72&fps=0&log=1&crt=1`);
    await runEnded(page);
    const args = ['--press', '477', '--pretype', 'ext:72'];
    assert.equal(await page.evaluate(() => window.verluhe.frameLog()), nativeRun(args).frameLog);
    assert.equal(new URL(await page.evaluate(() => window.verluhe.replayLink())).search, '?pretype=ext:72&fps=0&press=477', 'no crt in the link');
    const gif = Buffer.from(await page.evaluate(async () => Array.from(await window.verluhe.saveGif({ save: false }))));
    assert.deepEqual(gifPictures(gif).pictures, gifPictures(nativeFile([...args, '--record', '{out}'], 'show.gif')).pictures);
    const png = Buffer.from(await page.evaluate(async () => Array.from(await window.verluhe.savePicture({ save: false, frame: 229 }))));
    const native = nativeFile([...args, '--screenshot', '229:{out}', '--scale-png', '2'], 'frame.png');
    assert.equal(sha256(PNG.sync.read(png).data), sha256(PNG.sync.read(native).data));
    assert.deepEqual(errors, []);
    await page.close();
  });
});
