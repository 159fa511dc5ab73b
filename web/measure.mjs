// Size and speed of the browser build, for the README: the bytes the page
// loads, the time from load to the first frame, the pace, and the cost of
// one show frame in WebAssembly (in Chromium and in node) against native.
// Usage: node web/measure.mjs   (after cmake --build --preset web and the release build)
import { execFileSync } from 'node:child_process';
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
  for (let load = 0; load < LOADS; load += 1) {
    server.resetBytes();
    const page = await browser.context.newPage();
    await page.goto(`${server.url}?press=477&fps=0`);
    await page.waitForFunction(() => window.verluhe.phase === 'ended', null, { timeout: 60000 });
    const run = await page.evaluate(() => ({ first: window.verluhe.firstFrameAt, busy: window.verluhe.busyMs, frames: window.verluhe.framesDrawn }));
    bytes = server.bytesServed();
    firstFrames.push(run.first);
    busy.push((run.busy * 1000) / run.frames);
    await page.close();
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

  const native = perFrame(execFileSync(nativeCost, [String(RUNS)], { encoding: 'utf8' }));
  const node = perFrame(execFileSync(process.execPath, ['--no-experimental-fetch', wasmCost, String(RUNS)], { encoding: 'utf8' }));
  console.log(`bytes the page loads:            ${bytes} (${(bytes / 1024).toFixed(1)} KiB)`);
  console.log(`load to first frame (median):    ${median(firstFrames).toFixed(1)} ms`);
  console.log(`pace at the default setting:     ${pace.toFixed(2)} frames per second`);
  console.log(`one frame, native:               ${native.toFixed(1)} us`);
  console.log(`one frame, WebAssembly in node:  ${node.toFixed(1)} us (${(node / native).toFixed(2)} x native)`);
  console.log(`one frame, page in Chromium:     ${median(busy).toFixed(1)} us with drawing (${(median(busy) / native).toFixed(2)} x native)`);
} finally {
  await browser.close();
  await server.close();
}
