// The page served as a static host should serve it: each file with its
// type, checked again by the browser on every use (Cache-Control: no-cache)
// by its ETag, "not modified" when the browser has it, and the brotli or
// gzip copy the build wrote (NAME.br, NAME.gz) when the browser accepts it.
// Used by web/serve and by the browser tests.
// Usage: node web/static_server.mjs DIR [PORT] [HOST]
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, isAbsolute, relative, resolve, sep } from 'node:path';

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

// The file of `root` an address's path names, or null where it names none:
// a path whose escapes are not UTF-8 (URIError), or one that leads out of
// the folder, by `..` or an escaped `/` (`..%2Fpage-private%2Fkey.txt`).
// Whether the file lies inside is told by its path relative to the root,
// never by a common prefix, which `root-private/` shares with `root`.
export function servedFile(root, address) {
  let path;
  try {
    path = decodeURIComponent(new URL(address, 'http://localhost').pathname);
  } catch {
    return { status: 400 };
  }
  const file = resolve(root, `.${path === '/' ? '/index.html' : path}`);
  const inside = relative(root, file);
  if (inside === '' || inside === '..' || inside.startsWith(`..${sep}`) || isAbsolute(inside) || path.includes('\0')) return { status: 404 };
  return { status: 200, file };
}

// A server of `dir`; `served(file, bytes)` hears of every file sent whole.
// It takes addresses as long as a browser sends (2 MB), as many static
// hosts do, so that the page meets the longest a stranger's link can be.
// A request it cannot answer gets its status and the server goes on.
export function staticServer(dir, served = () => {}) {
  const root = resolve(dir);
  const answer = (request, response) => {
    const { status, file } = servedFile(root, request.url);
    if (status !== 200 || !isFile(file) || ['.br', '.gz'].includes(extname(file))) {
      response.writeHead(status === 200 ? 404 : status).end();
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
    else createReadStream(sent).on('error', () => response.destroy()).pipe(response);
  };
  return createServer({ maxHeaderSize: 4 * 1024 * 1024 }, (request, response) => {
    try {
      answer(request, response);
    } catch {
      // A file gone between the look and the read, or the like.
      if (!response.headersSent) response.writeHead(500);
      response.end();
    }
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
