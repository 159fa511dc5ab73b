// The page's main thread a frame with the monitor's look against the plain
// picture, in one run of headless Chromium: a page of each in a window of
// 1000 x 700 and of 1920 x 1080 CSS pixels (at 1 x), both playing at the
// default pace side by side, each measured over the same SECONDS, ROUNDS
// times, so that both see the same load of the machine. The main thread's time is Chromium's own count of its
// tasks (the canvas's drawing included); the look's worker is counted apart
// (its own clock around each frame it draws).
// Prints JSON: {cases: [{label, rounds: [{plain_us, crt_us, ratio,
// worker_us, plain_fps, crt_fps, look_frames_%, canvas}]}]}.
// Usage: node bench/page_bench.mjs [ROUNDS] [SECONDS]   (after cmake --build --preset web)
import { launchBrowser, servePage } from '../web/test/harness.mjs';

const rounds = Number(process.argv[2] ?? 3);
const seconds = Number(process.argv[3] ?? 3);
const SIZES = [{ width: 1000, height: 700 }, { width: 1920, height: 1080 }];

const server = await servePage();
const browser = await launchBrowser();

// A page playing the show in a window of `size`, plain or in the look,
// settled (past its first frames, and the look's worker drawing).
async function openPlaying(size, crt) {
  const context = await browser.newContext({ viewport: size, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  await page.goto(`${server.url}?max-frames=1000000${crt ? '&crt=1' : ''}`);
  await page.waitForFunction((crt) => window.verluhe.framesDrawn >= 140 && (!crt || window.verluhe.lookDrawn >= 70), crt, { timeout: 60000 });
  return { context, page, session };
}

// The main thread's time a frame over `seconds`, the pace, and the look's worker's time a frame.
async function measure({ page, session }) {
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const counts = () => page.evaluate(() => ({ frames: window.verluhe.framesDrawn, drawn: window.verluhe.lookDrawn, busy: window.verluhe.lookBusyMs }));
  const [task, before, started] = [await taskSeconds(), await counts(), Date.now()];
  await page.waitForTimeout(seconds * 1000);
  const [taskAfter, after, ended] = [await taskSeconds(), await counts(), Date.now()];
  const frames = after.frames - before.frames;
  const drawn = after.drawn - before.drawn;
  return {
    us: ((taskAfter - task) * 1e6) / frames,
    fps: (frames * 1000) / (ended - started),
    workerUs: drawn > 0 ? ((after.busy - before.busy) * 1000) / drawn : 0,
    lookShare: (100 * drawn) / frames,
    canvas: await page.evaluate(() => `${document.getElementById('picture').width}x${document.getElementById('picture').height}`),
  };
}

try {
  const cases = [];
  for (const size of SIZES) {
    const plain = await openPlaying(size, false);
    const crt = await openPlaying(size, true);
    const results = [];
    for (let round = 0; round < rounds; round += 1) {
      const [p, c] = await Promise.all([measure(plain), measure(crt)]);
      results.push({
        plain_us: p.us, crt_us: c.us, ratio: c.us / p.us, worker_us: c.workerUs,
        plain_fps: p.fps, crt_fps: c.fps, 'look_frames_%': c.lookShare, canvas: c.canvas,
      });
    }
    cases.push({ label: `${size.width}x${size.height}`, rounds: results });
    await plain.context.close();
    await crt.context.close();
  }
  console.log(JSON.stringify({ cases }, null, 1));
} finally {
  await browser.close();
  await server.close();
}
