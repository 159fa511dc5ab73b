// Writes a style sheet small (csso, from npm: no comments, no blanks, rules
// merged where that changes nothing), so that the first load stays light.
// Usage: node minify_css.mjs FROM TO
import { readFileSync, writeFileSync } from 'node:fs';
import { minify } from 'csso';

const [from, to] = process.argv.slice(2);
writeFileSync(to, minify(readFileSync(from, 'utf8')).css);
