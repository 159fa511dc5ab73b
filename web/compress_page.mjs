// Writes a gzip and a brotli copy beside each text and wasm file of the
// built page (NAME.gz, NAME.br), for a static host to send to a browser
// that accepts them; a copy that would not be smaller is not written.
// Usage: node web/compress_page.mjs PAGE_DIR
import { readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const COMPRESSED = ['.html', '.js', '.css', '.wasm', '.webmanifest', '.json'];

function* files(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) yield* files(path);
    else if (COMPRESSED.includes(extname(name))) yield path;
  }
}

// Written under a temporary name and renamed, so that a host never sends half a copy.
function keep(path, bytes, original) {
  if (bytes.length >= original.length) {
    rmSync(path, { force: true });
    return;
  }
  writeFileSync(`${path}.new`, bytes);
  renameSync(`${path}.new`, path);
}

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node web/compress_page.mjs PAGE_DIR');
  process.exit(2);
}
for (const path of files(dir)) {
  const original = readFileSync(path);
  keep(`${path}.gz`, gzipSync(original, { level: 9 }), original);
  keep(`${path}.br`, brotliCompressSync(original, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: original.length } }), original);
}
