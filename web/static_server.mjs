// The page served as a static host should serve it: each file with its
// type, checked again by the browser on every use (Cache-Control: no-cache)
// by its ETag, "not modified" when the browser has it, and the brotli or
// gzip copy the build wrote (NAME.br, NAME.gz) when the browser accepts it.
// Used by web/serve and by the browser tests.
// Usage: node web/static_server.mjs DIR [PORT] [HOST]
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

const isFile = (path) => existsSync(path) && statSync(path).isFile();

// What the browser accepts of the build's copies, best first.
function accepted(header = '') {
  const names = header.split(',').map((part) => part.split(';')[0].trim());
  return ENCODINGS.filter(([name]) => names.includes(name));
}

// A server of `dir`; `served(file, bytes)` hears of every file sent whole.
// It takes addresses as long as a browser sends (2 MB), as many static
// hosts do, so that the page meets the longest a stranger's link can be.
export function staticServer(dir, served = () => {}) {
  const root = resolve(dir);
  return createServer({ maxHeaderSize: 4 * 1024 * 1024 }, (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const file = join(root, path === '/' ? 'index.html' : decodeURIComponent(path));
    if (!file.startsWith(root) || !isFile(file) || ['.br', '.gz'].includes(extname(file))) {
      response.writeHead(404).end();
      return;
    }
    const [encoding, suffix] = accepted(request.headers['accept-encoding']).find(([, ending]) => isFile(file + ending)) ?? [null, ''];
    const sent = file + suffix;
    const { size, mtimeMs } = statSync(sent);
    const etag = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
    const headers = { 'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding' };
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers).end();
      return;
    }
    served(file, size);
    if (encoding) headers['Content-Encoding'] = encoding;
    response.writeHead(200, { ...headers, 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Content-Length': size });
    if (request.method === 'HEAD') response.end();
    else createReadStream(sent).pipe(response);
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port = '8000', host = '127.0.0.1'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node web/static_server.mjs DIR [PORT] [HOST]');
    process.exit(2);
  }
  staticServer(dir).listen(Number(port), host, () => console.error(`verluhe: serving ${dir} on http://${host}:${port}/ (Ctrl+C stops)`));
}
