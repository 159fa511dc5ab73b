// What the browser tests share: a static server for the built page on
// 127.0.0.1, headless Chromium from PATH (or $CHROMIUM) driven by
// playwright-core, the native program's own frame log to compare with, and
// a GIF's pictures as the viewer sees them.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve, delimiter } from 'node:path';
import { tmpdir } from 'node:os';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before } from 'node:test';
import omggif from 'omggif';
import { chromium } from 'playwright-core';
import { staticServer } from '../static_server.mjs';

const here = new URL('.', import.meta.url).pathname;
export const pageDir = resolve(process.env.VERLUHE_PAGE_DIR ?? join(here, '../../build/web/page'));
export const nativeBinary = resolve(process.env.VERLUHE_BINARY ?? join(here, '../../build/release/verluhe'));
// The monitor's look as the native window draws it (tests/page_look/native_look).
export const nativeLookBinary = resolve(process.env.VERLUHE_NATIVE_LOOK ?? join(here, '../../build/release/tests/native_look'));
// A module of the built page, as the browser gets it (the build writes some
// of them from the program's own tables). The page's folder says nothing of
// modules to node, so they are read from a copy beside a package.json that
// does, removed once they are loaded.
export async function pageModule(name) {
  const dir = mkdtempSync(join(tmpdir(), 'verluhe-modules-'));
  try {
    for (const file of readdirSync(pageDir)) if (file.endsWith('.js')) cpSync(join(pageDir, file), join(dir, file));
    writeFileSync(join(dir, 'package.json'), '{"type": "module"}\n');
    return await import(pathToFileURL(join(dir, name)).href);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A name the browser resolves to 127.0.0.1 without asking any name server.
const INSECURE_HOST = 'verluhe.test';

// Serves pageDir on a free port, as a static host should (static_server.mjs:
// compressed copies, ETags); resolves to {url, insecureUrl, bytesServed(),
// filesServed(), resetBytes(), close()}. The bytes are those sent on the
// wire: the compressed copy's when one went.
export function servePage() {
  let bytes = 0;
  let files = [];
  const server = staticServer(pageDir, (file, size) => {
    bytes += size;
    files.push(file);
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready({
    url: `http://127.0.0.1:${server.address().port}/`,
    // The same page under a name that is not loopback: not a secure context.
    insecureUrl: `http://${INSECURE_HOST}:${server.address().port}/`,
    bytesServed: () => bytes,
    filesServed: () => [...files],
    resetBytes: () => { bytes = 0; files = []; },
    close: () => new Promise((done) => server.close(done)),
  })));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium is not on PATH (or set CHROMIUM)');
}

// Headless Chromium (a fresh profile each launch) with no background traffic;
// `context` is a desktop window, `newContext(options)` makes others (a phone).
export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`],
  });
  // The page's service worker is kept out unless a test asks for it
  // ({serviceWorkers: 'allow'}): every other test sees what the server sends.
  const context = await browser.newContext({ viewport: { width: 960, height: 600 }, serviceWorkers: 'block' });
  return {
    context,
    newContext: (options) => browser.newContext({ serviceWorkers: 'block', ...options }),
    close: () => browser.close(),
  };
}

// The served page and the browser of a test file, live once its first test
// starts: servePageToBrowser() at the top of the file sets them up and takes
// them down.
export let server;
export let browser;
export function servePageToBrowser() {
  before(async () => {
    server = await servePage();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}

// Opens the page and gathers every console error and uncaught exception.
export async function openPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return { page, errors };
}

// Waits until the current run of the page has ended; returns its exit code.
export async function runEnded(page, runs = 1, timeout = 60000) {
  await page.waitForFunction((n) => window.verluhe?.runs === n && window.verluhe.phase === 'ended', runs, { timeout });
  return page.evaluate(() => window.verluhe.exitCode);
}

// The native headless program with the same keys: exit code, frame log, the
// lines it wrote at the end and its one-line message, if any.
export function nativeRun(args) {
  const dir = mkdtempSync(join(tmpdir(), 'verluhe-native-'));
  try {
    const logFile = join(dir, 'frames.log');
    const run = spawnSync(nativeBinary, ['--headless', ...args, '--frame-log', logFile], { encoding: 'utf8' });
    if (run.error) throw run.error;
    return {
      exitCode: run.status,
      frameLog: readFileSync(logFile, 'utf8'),
      lines: run.stdout.split('\n').filter((line) => line.trim() !== ''),
      message: run.stderr.split('\n').find((line) => line.startsWith('verluhe: ')) ?? '',
    };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A file the native headless program writes with `args`, where {out} stands
// for the file's name: its bytes.
export function nativeFile(args, name) {
  const dir = mkdtempSync(join(tmpdir(), 'verluhe-native-'));
  try {
    const file = join(dir, name);
    const run = spawnSync(nativeBinary, ['--headless', ...args.map((arg) => arg.replace('{out}', file))], { encoding: 'utf8' });
    if (run.error) throw run.error;
    return readFileSync(file);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The picture the native window's monitor's look makes of a 320 x 200 frame
// (4 bytes a pixel) for a box of width x height pixels: {width, height, pixels}.
export function nativeLook(frame, width, height) {
  const run = spawnSync(nativeLookBinary, [String(width), String(height)], { input: frame, maxBuffer: 1 << 28 });
  if (run.error) throw run.error;
  assert.equal(run.status, 0, run.stderr.toString());
  const header = run.stdout.indexOf(10);
  const [pictureWidth, pictureHeight] = run.stdout.subarray(0, header).toString().split(' ').map(Number);
  return { width: pictureWidth, height: pictureHeight, pixels: run.stdout.subarray(header + 1) };
}

// Waits until the run is held at a frame boundary; returns that frame.
export async function paused(page) {
  await page.waitForFunction(() => window.verluhe.paused);
  return page.evaluate(() => window.verluhe.framesDrawn);
}

// The non-blank rows of the page's text screen, without trailing blanks.
export function textRows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#text-screen .text-row'), (row) => row.textContent.trimEnd())
    .filter((row) => row !== ''));
}

// Every image of a GIF as the viewer sees it (each drawn over the ones
// before, as its disposal says), with its delay.
export function gifPictures(bytes) {
  const reader = new omggif.GifReader(new Uint8Array(bytes));
  const canvas = new Uint8Array(reader.width * reader.height * 4);
  const pictures = [];
  for (let i = 0; i < reader.numFrames(); i += 1) {
    const info = reader.frameInfo(i);
    assert.equal(info.disposal, 1, `image ${i} keeps what it draws`);
    reader.decodeAndBlitFrameRGBA(i, canvas);
    pictures.push({ delay: info.delay, picture: createHash('sha256').update(canvas).digest('hex') });
  }
  return { width: reader.width, height: reader.height, loops: reader.loopCount(), pictures };
}

// The page embedded (`?embed=1` and `query`) in a host page of another
// origin (another name and port of this machine), as a site would embed it:
// {page, frame, errors, close()}, the host page, the page's frame in it,
// every error of either, and what takes the host's server down. The host
// counts the keys that reach it (window.hostKeys).
export async function embedInHost(context, query = '', { width = 640, height = 360 } = {}) {
  const { createServer } = await import('node:http');
  const hostServer = createServer((request, response) => response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(
    `<!doctype html><html lang="en"><title>Host</title><p>A page that embeds the show.</p>
    <iframe id="show" src="${server.url}?embed=1${query}" width="${width}" height="${height}" title="The show"></iframe>
    <script>window.hostKeys = []; window.addEventListener('keydown', (event) => window.hostKeys.push(event.key));</script>`));
  await new Promise((ready) => hostServer.listen(0, '127.0.0.1', ready));
  const close = () => new Promise((done) => hostServer.close(done));
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(`http://${INSECURE_HOST}:${hostServer.address().port}/`);
    const frame = await (await page.waitForSelector('#show')).contentFrame();
    await frame.waitForFunction(() => window.verluhe !== undefined);
    return { page, frame, errors, close };
  } catch (error) {
    await close();
    throw error;
  }
}
