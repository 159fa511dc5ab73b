// Size and speed of the browser build, for docs/page.md: the bytes the page
// loads, the time from load to the first frame (on a slow link too), the pace, the cost of
// one show frame in WebAssembly (in Chromium and in node) against native, and
// the cost of a frame in the page with the monitor's look (?crt=1) and without.
// Usage: node web/measure.mjs   (after cmake --build --preset web and the release build)
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { launchBrowser, servePage } from './test/harness.mjs';

const here = new URL('.', import.meta.url).pathname;
const nativeCost = resolve(process.env.VERLUHE_FRAME_COST ?? join(here, '../build/release/verluhe_frame_cost'));
const wasmCost = resolve(join(here, '../build/web/web/verluhe_frame_cost.js'));
const LOADS = 5;
const RUNS = 100;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const perFrame = (output) => Number(/([\d.]+) microseconds per frame/.exec(output)[1]);

const server = await servePage();
const browser = await launchBrowser();
try {
  const firstFrames = [];
  const busy = [];
  let bytes = 0;
  let gzipped = 0;
  for (let load = 0; load < LOADS; load += 1) {
    server.resetBytes();
    const page = await browser.context.newPage();
    await page.goto(`${server.url}?press=477&fps=0`);
    await page.waitForFunction(() => window.verluhe.phase === 'ended', null, { timeout: 60000 });
    const run = await page.evaluate(() => ({ first: window.verluhe.firstFrameAt, busy: window.verluhe.busyMs, frames: window.verluhe.framesDrawn }));
    bytes = server.bytesServed();
    gzipped = server.filesServed().reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
    firstFrames.push(run.first);
    busy.push((run.busy * 1000) / run.frames);
    await page.close();
  }

  // A slow link: 1.6 Mbit/s with 150 ms round trips.
  const slowFirstFrames = [];
  for (let load = 0; load < 3; load += 1) {
    const slow = await browser.context.newPage();
    const session = await slow.context().newCDPSession(slow);
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    await session.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    await slow.goto(`${server.url}?max-frames=100000`);
    await slow.waitForFunction(() => window.verluhe.firstFrameAt !== null, null, { timeout: 60000 });
    slowFirstFrames.push(await slow.evaluate(() => window.verluhe.firstFrameAt));
    await slow.close();
  }

  const page = await browser.context.newPage();
  await page.goto(`${server.url}?max-frames=100000`);
  await page.waitForFunction(() => window.verluhe.framesDrawn >= 10);
  const pace = await page.evaluate(async () => {
    const [frames, start] = [window.verluhe.framesDrawn, performance.now()];
    await new Promise((done) => setTimeout(done, 3000));
    return ((window.verluhe.framesDrawn - frames) * 1000) / (performance.now() - start);
  });
  await page.close();

  // A frame in the page, plain and in the monitor's look, in a box of
  // 960 x 720 CSS pixels at 1 x and 2 x: the program's time a frame over the
  // whole show unpaced, and the main thread's whole time a frame (the
  // canvas's drawing included) at the default pace.
  const looks = [];
  for (const scale of [1, 2]) {
    for (const crt of [false, true]) {
      const context = await browser.newContext({ viewport: { width: 960, height: 720 }, deviceScaleFactor: scale });
      const programUs = [];
      for (let load = 0; load < 3; load += 1) {
        const unpaced = await context.newPage();
        await unpaced.goto(`${server.url}?press=477&fps=0${crt ? '&crt=1' : ''}`);
        await unpaced.waitForFunction(() => window.verluhe.phase === 'ended', null, { timeout: 60000 });
        programUs.push(await unpaced.evaluate(() => (window.verluhe.busyMs * 1000) / window.verluhe.framesDrawn));
        await unpaced.close();
      }
      const paced = await context.newPage();
      const session = await context.newCDPSession(paced);
      await session.send('Performance.enable');
      await paced.goto(`${server.url}?max-frames=100000${crt ? '&crt=1' : ''}`);
      await paced.waitForFunction(() => window.verluhe.framesDrawn >= 100);
      const taskTime = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const [task, frames] = [await taskTime(), await paced.evaluate(() => window.verluhe.framesDrawn)];
      const started = Date.now();
      await paced.waitForTimeout(3000);
      const drawn = (await paced.evaluate(() => window.verluhe.framesDrawn)) - frames;
      const taskUs = ((await taskTime()) - task) * 1e6 / drawn;
      const pace = (drawn * 1000) / (Date.now() - started);
      const canvas = await paced.evaluate(() => `${document.getElementById('picture').width} x ${document.getElementById('picture').height}`);
      looks.push({ scale, crt, canvas, programUs: median(programUs), taskUs, pace });
      await context.close();
    }
  }

  // The recorder, loaded when first asked: its bytes and the time a GIF of
  // the whole show and a picture of a frame take.
  const keeper = await browser.context.newPage();
  await keeper.goto(`${server.url}?press=477&fps=0`);
  await keeper.waitForFunction(() => window.verluhe.phase === 'ended', null, { timeout: 60000 });
  server.resetBytes();
  const gifKeep = await keeper.evaluate(async () => {
    const started = performance.now();
    const gif = await window.verluhe.saveGif({ save: false });
    return { gifBytes: gif.length, gifMs: performance.now() - started };
  });
  const gifLoad = server.bytesServed();
  const keep = await keeper.evaluate(async () => {
    const again = performance.now();
    await window.verluhe.saveGif({ save: false });
    const gifAgainMs = performance.now() - again;
    const picture = performance.now();
    const png = await window.verluhe.savePicture({ save: false, frame: 229 });
    return { gifAgainMs, pngBytes: png.length, pngMs: performance.now() - picture };
  });
  const pngLoad = server.bytesServed() - gifLoad;
  await keeper.close();

  const native = perFrame(execFileSync(nativeCost, [String(RUNS)], { encoding: 'utf8' }));
  const node = perFrame(execFileSync(process.execPath, ['--no-experimental-fetch', wasmCost, String(RUNS)], { encoding: 'utf8' }));
  console.log(`bytes the page loads:            ${bytes} (${(bytes / 1024).toFixed(1)} KiB), ${gzipped} gzipped`);
  console.log(`load to first frame (median):    ${median(firstFrames).toFixed(1)} ms`);
  console.log(`first frame, 1.6 Mbit/s, 150 ms: ${median(slowFirstFrames).toFixed(0)} ms`);
  console.log(`pace at the default setting:     ${pace.toFixed(2)} frames per second`);
  console.log(`loaded for the first GIF:        ${gifLoad} bytes, and for the first PNG ${pngLoad} more`);
  console.log(`GIF of the whole show:           ${gifKeep.gifBytes} bytes in ${gifKeep.gifMs.toFixed(0)} ms (${keep.gifAgainMs.toFixed(0)} ms once loaded)`);
  console.log(`PNG of frame 229:                ${keep.pngBytes} bytes in ${keep.pngMs.toFixed(0)} ms`);
  console.log(`one frame, native:               ${native.toFixed(1)} us`);
  console.log(`one frame, WebAssembly in node:  ${node.toFixed(1)} us (${(node / native).toFixed(2)} x native)`);
  console.log(`one frame, page in Chromium:     ${median(busy).toFixed(1)} us with drawing (${(median(busy) / native).toFixed(2)} x native)`);
  for (const look of looks) {
    console.log(`a frame, ${look.crt ? 'crt  ' : 'plain'} at ${look.scale} x (canvas ${look.canvas}): program ${look.programUs.toFixed(1)} us, main thread ${look.taskUs.toFixed(0)} us, ${look.pace.toFixed(1)} frames a second`);
  }
} finally {
  await browser.close();
  await server.close();
}
