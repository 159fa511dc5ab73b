// Writes one of the page's files small, as the browser loads it: no
// comments, no needless blanks, so that the page loads light even where a
// host does not compress. The sources stay as written; only the built page
// is small. Each kind with its own tool from npm (web/package-lock.json):
// - html: html-minifier-terser, comments out and blanks collapsed where
//   they show nothing (a blank between two buttons or words stays one);
// - css: csso, rules merged too where that changes nothing;
// - module, script: terser, short local names too; a module (an ES module)
//   or a script (a classic script or worker, whose top-level names others
//   may call, and so keep theirs).
// FROM and TO may be the same file (the programs emscripten links).
// Usage: node minify.mjs html|css|module|script FROM TO
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { minify as minifyCss } from 'csso';
import { minify as minifyHtml } from 'html-minifier-terser';
import { minify as minifyJs } from 'terser';

const kinds = {
  html: (text) => minifyHtml(text, { collapseWhitespace: true, removeComments: true, collapseBooleanAttributes: true }),
  css: (text) => minifyCss(text).css,
  module: async (text) => (await minifyJs(text, { module: true, compress: true, mangle: true })).code,
  script: async (text) => (await minifyJs(text, { compress: true, mangle: true })).code,
};

const [kind, from, to] = process.argv.slice(2);
if (!kinds[kind] || !from || !to) {
  console.error('usage: node minify.mjs html|css|module|script FROM TO');
  process.exit(2);
}
try {
  const small = await kinds[kind](readFileSync(from, 'utf8'));
  // Under a temporary name and renamed, so that a failed step leaves no half a file.
  writeFileSync(`${to}.new`, small);
  renameSync(`${to}.new`, to);
} catch (error) {
  console.error(`minify.mjs: ${from}: ${error.message}`);
  process.exit(1);
}
