// The page as a thing to keep, in headless Chromium: its icons and manifest
// (installable), the service worker that plays it without a network after
// one visit and whose cache a new build replaces, the compressed copies a
// static host sends, and the link previews' addresses with and without the
// build's own address.
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PNG } from 'pngjs';
import { browser, nativeRun, openPage, pageDir, runEnded, server, servePageToBrowser } from './harness.mjs';

servePageToBrowser();

const here = new URL('.', import.meta.url).pathname;

// The link-preview tags of a page: og:image, og:url and the canonical link.
const previewTags = (page) => page.evaluate(() => ({
  image: document.querySelector('meta[property="og:image"]')?.content ?? null,
  url: document.querySelector('meta[property="og:url"]')?.content ?? null,
  canonical: document.querySelector('link[rel="canonical"]')?.getAttribute('href') ?? null,
}));

describe('installable: icons from the program\'s own icon and a manifest', () => {
  test('the favicon, the touch icon and the manifest\'s icons are PNGs of their sizes', async () => {
    const { page, errors } = await openPage(browser.context, `${server.url}?max-frames=100000`);
    const links = await page.evaluate(() => ({
      icon: document.querySelector('link[rel="icon"]').href,
      touch: document.querySelector('link[rel="apple-touch-icon"]').href,
      manifest: document.querySelector('link[rel="manifest"]').href,
      theme: document.querySelector('meta[name="theme-color"]').content,
    }));
    const png = async (address) => {
      const response = await page.request.get(address);
      assert.equal(response.status(), 200, address);
      const picture = PNG.sync.read(await response.body());
      // The program's icon, not a blank square: more than one colour.
      const colours = new Set();
      for (let i = 0; i < picture.data.length; i += 4) colours.add(picture.data.readUInt32BE(i));
      assert.ok(colours.size > 8, `${address}: ${colours.size} colours`);
      return [picture.width, picture.height];
    };
    assert.deepEqual(await png(links.icon), [32, 32]);
    assert.deepEqual(await png(links.touch), [180, 180]);

    const response = await page.request.get(links.manifest);
    assert.equal(response.headers()['content-type'], 'application/manifest+json');
    const manifest = await response.json();
    assert.equal(manifest.name, 'Verluhe 1995');
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.theme_color, links.theme);
    const sizes = [];
    for (const icon of manifest.icons) {
      const [width, height] = await png(new URL(icon.src, links.manifest).href);
      assert.equal(icon.sizes, `${width}x${height}`);
      sizes.push(width);
    }
    assert.deepEqual(sizes, [192, 512]);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

test('after one visit the page plays without a network, the recorder it used included', async () => {
  const context = await browser.newContext({ serviceWorkers: 'allow' });
  const { page, errors } = await openPage(context, `${server.url}?press=100&fps=0`);
  await runEnded(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // The recorder, once used, is kept too.
  await page.evaluate(() => window.verluhe.saveGif({ save: false }));
  const cacheNames = await page.evaluate(() => caches.keys());
  assert.equal(cacheNames.length, 1);
  assert.match(cacheNames[0], /^verluhe-[0-9a-f]{16}$/);

  await context.setOffline(true);
  server.resetBytes();
  // Another address of the page: the same page, with its own run.
  await page.goto(`${server.url}?press=200&fps=0&log=1`);
  assert.equal(await runEnded(page), 0);
  assert.equal(await page.evaluate(() => window.verluhe.frameLog()), nativeRun(['--press', '200']).frameLog);
  const gif = await page.evaluate(async () => (await window.verluhe.saveGif({ save: false })).length);
  assert.ok(gif > 10000, `${gif} bytes`);
  assert.equal(server.bytesServed(), 0, 'nothing came from the server');
  assert.deepEqual(errors.filter((error) => !/ERR_INTERNET_DISCONNECTED/.test(error)), []);
  await context.close();
});

test('a second build deployed under an open page: the page keeps to its own build\'s files and says a newer one is ready', async () => {
  // A copy of the page, on which a second build is then deployed.
  const dir = mkdtempSync(join(tmpdir(), 'verluhe-page-'));
  const { staticServer } = await import('../static_server.mjs');
  let copy = null;
  const context = await browser.newContext({ serviceWorkers: 'allow' });
  try {
    cpSync(pageDir, dir, { recursive: true });
    copy = staticServer(dir);
    await new Promise((ready) => copy.listen(0, '127.0.0.1', ready));
    const address = `http://127.0.0.1:${copy.address().port}/`;
    const { page, errors } = await openPage(context, `${address}?press=200&fps=60`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const [first] = await page.evaluate(() => caches.keys());

    // The second build: a new worker, and a recorder that no page of the
    // first build could use (its worker answers every request with a fault).
    const deploy = (name, text) => {
      writeFileSync(join(dir, name), text);
      for (const ending of ['.br', '.gz']) rmSync(join(dir, name + ending), { force: true });
    };
    const worker = readFileSync(join(dir, 'service_worker.js'), 'utf8');
    deploy('service_worker.js', worker.replace(/const VERSION = '[0-9a-f]+'/, "const VERSION = '0123456789abcdef'"));
    deploy('recorder_worker.js', "onmessage = ({ data }) => postMessage({ id: data.id, error: 'the second build\\'s recorder' });\n");
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    // Said in one line, while the page plays on with its own build.
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('A newer version of the page is ready'), null, { timeout: 20000 });
    assert.equal(await page.textContent('#status'), 'A newer version of the page is ready: it plays once this page (and any other tab of it) is closed and opened again.');
    assert.deepEqual((await page.evaluate(() => caches.keys())).sort(), [first, 'verluhe-0123456789abcdef'].sort(), 'the first build\'s cache kept while its page is open');
    // The recorder it loads now, for the first time, is its own build's.
    assert.equal(await runEnded(page), 0);
    const gif = await page.evaluate(async () => (await window.verluhe.saveGif({ save: false })).length);
    assert.ok(gif > 10000, `${gif} bytes`);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL.endsWith('service_worker.js')), true);
    assert.deepEqual(errors, []);
    await page.close();

    // Its last page closed, the second build takes over at the next visit, and the first's cache goes.
    const again = await openPage(context, `${address}?press=200&fps=0`);
    await again.page.waitForFunction(() => caches.keys().then((names) => names.length === 1 && names[0] === 'verluhe-0123456789abcdef'), null, { timeout: 20000, polling: 200 });
    await again.page.reload();
    assert.equal(await runEnded(again.page), 0);
    assert.equal(await again.page.evaluate(() => window.verluhe.saveGif({ save: false }).then(() => 'made', (error) => error.message)),
      'the second build\'s recorder');
    await again.page.close();
  } finally {
    await context.close();
    await new Promise((done) => (copy ? copy.close(done) : done()));
    rmSync(dir, { recursive: true, force: true });
  }
});

describe('link previews: absolute addresses when the build is given the page\'s address', () => {
  test('without one: the picture as a relative address, no og:url or canonical link', async () => {
    const { page } = await openPage(browser.context, `${server.url}?max-frames=100000`);
    assert.deepEqual(await previewTags(page), { image: 'preview.png', url: null, canonical: null });
    await page.close();
  });

  test('with one: every preview address in full', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'verluhe-page-'));
    try {
      const built = (address) => {
        const out = join(dir, 'index.html');
        const run = spawnSync('cmake', ['-DWHAT=index', `-DIN=${join(here, '../index.html')}`, `-DOUT=${out}`, `-DADDRESS=${address}`,
          '-P', join(here, '../page_files.cmake')], { encoding: 'utf8' });
        return { status: run.status, stderr: run.stderr, page: run.status === 0 ? readFileSync(out, 'utf8') : '' };
      };
      const made = built('https://example.org/shows/verluhe');
      assert.equal(made.status, 0, made.stderr);
      const page = await browser.context.newPage();
      await page.setContent(made.page.replace(/<script[^>]*><\/script>/g, ''));
      assert.deepEqual(await previewTags(page), {
        image: 'https://example.org/shows/verluhe/preview.png',
        url: 'https://example.org/shows/verluhe/',
        canonical: 'https://example.org/shows/verluhe/',
      });
      await page.close();
      // An address that is not one is refused by the build, in words.
      const refused = built('javascript:alert(1)');
      assert.notEqual(refused.status, 0);
      assert.match(refused.stderr, /VERLUHE_PAGE_ADDRESS is not an http\(s\) address/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

test('served as a static host should: the compressed copy the browser accepts, checked again by its ETag', async () => {
  const { brotliDecompressSync, gunzipSync } = await import('node:zlib');
  const { request } = await import('node:http');
  const get = (path, headers) => new Promise((done, failed) => {
    request(new URL(path, server.url), { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', failed).end();
  });
  for (const path of ['verluhe.wasm', 'page.js', 'index.html']) {
    const original = readFileSync(join(here, '../../build/web/page', path));
    const plain = await get(path, {});
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.deepEqual(plain.body, original);
    assert.equal(plain.headers['cache-control'], 'no-cache');
    for (const [encoding, decode] of [['br', brotliDecompressSync], ['gzip', gunzipSync]]) {
      const sent = await get(path, { 'Accept-Encoding': `${encoding}, deflate` });
      assert.equal(sent.headers['content-encoding'], encoding, path);
      assert.ok(sent.body.length < original.length);
      assert.deepEqual(decode(sent.body), original);
      const again = await get(path, { 'Accept-Encoding': encoding, 'If-None-Match': sent.headers.etag });
      assert.deepEqual([again.status, again.body.length], [304, 0]);
    }
  }
});

test('the server answers a bad address with its status and stays up, and serves nothing outside its folder', async () => {
  const { request } = await import('node:http');
  const { staticServer } = await import('../static_server.mjs');
  // srv/page is served; srv/page-private beside it shares its name's start.
  const dir = mkdtempSync(join(tmpdir(), 'verluhe-srv-'));
  const root = join(dir, 'page');
  mkdirSync(join(root, 'lib'), { recursive: true });
  mkdirSync(join(dir, 'page-private'));
  writeFileSync(join(root, 'index.html'), 'the page');
  writeFileSync(join(root, '..notes.txt'), 'a name that starts with two dots');
  writeFileSync(join(dir, 'page-private', 'key.txt'), 'secret');
  writeFileSync(join(dir, 'key.txt'), 'secret');
  const served = staticServer(root);
  await new Promise((ready) => served.listen(0, '127.0.0.1', ready));
  // The raw request line, as a stranger may send it (no client tidies it).
  const get = (path) => new Promise((done, failed) => {
    request({ host: '127.0.0.1', port: served.address().port, path }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, body: Buffer.concat(chunks).toString() }));
    }).on('error', failed).end();
  });
  try {
    for (const [path, status, body] of [
      ['/%E0%A4%A', 400, ''],                     // an escape cut short
      ['/%C3%28', 400, ''],                       // escapes that are not UTF-8
      ['/..%2Fpage-private%2Fkey.txt', 404, ''],  // the sibling folder, by an escaped slash
      ['/%2E%2E%2Fpage-private%2Fkey.txt', 404, ''],
      ['/..%2Fkey.txt', 404, ''],                 // the folder above
      ['/..%2F..%2F..%2F..%2Fetc%2Fpasswd', 404, ''],
      ['/index.html%00', 404, ''],
      ['/lib', 404, ''],                          // a folder is no file
      ['/..notes.txt', 200, 'a name that starts with two dots'],
      ['/', 200, 'the page'],
    ]) {
      assert.deepEqual(await get(path), { status, body }, path);
      // Still up after each.
      assert.equal((await get('/index.html')).status, 200, `after ${path}`);
    }
  } finally {
    await new Promise((done) => served.close(done));
    rmSync(dir, { recursive: true, force: true });
  }
});
