// The page build as the docs give it, from a fresh clone: with no
// build/release yet, the native tools both of its pictures come from (the
// link preview's, the icons') are built in one step, never by two steps at
// once in the same tree.
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const source = resolve(new URL('../..', import.meta.url).pathname);

// The tree as a clone has it: the files git keeps (and new ones not yet
// kept), no build folder, no npm packages.
function freshClone() {
  const dir = mkdtempSync(join(tmpdir(), 'verluhe-clone-'));
  const listed = spawnSync('git', ['-C', source, 'ls-files', '-z', '--cached', '--others', '--exclude-standard'], { encoding: 'utf8' });
  assert.equal(listed.status, 0, listed.stderr);
  for (const file of listed.stdout.split('\0').filter(Boolean)) {
    if (!existsSync(join(source, file))) continue;  // removed, not yet committed
    mkdirSync(dirname(join(dir, file)), { recursive: true });
    copyFileSync(join(source, file), join(dir, file));
  }
  return dir;
}

test('the page\'s pictures build from a clone with no build/release: the native tools in one step', { timeout: 600000 }, () => {
  const dir = freshClone();
  try {
    const run = (args) => {
      const ran = spawnSync('cmake', args, { cwd: dir, encoding: 'utf8', env: { ...process.env, CMAKE_BUILD_PARALLEL_LEVEL: '4' } });
      assert.equal(ran.status, 0, `cmake ${args.join(' ')}:\n${ran.stdout.slice(-3000)}\n${ran.stderr.slice(-3000)}`);
      return ran;
    };
    run(['--preset', 'web']);
    assert.ok(!existsSync(join(dir, 'build/release')), 'configuring the page builds nothing native');
    // The two steps that run native tools, side by side as ninja runs them.
    const built = run(['--build', '--preset', 'web', '--target', 'page/preview.png', 'page/icons/icon-32.png']);
    for (const file of ['preview.png', 'icons/icon-32.png', 'icons/icon-180.png', 'icons/icon-192.png', 'icons/icon-512.png']) {
      assert.ok(existsSync(join(dir, 'build/web/page', file)), file);
    }
    // Configured once: one configure's summary line in the whole build.
    assert.equal((built.stdout + built.stderr).match(/-- Build files have been written to: .*build\/release/g)?.length, 1);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
