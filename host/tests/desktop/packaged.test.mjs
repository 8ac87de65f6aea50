// The program as the .deb installs it, when a packaged build has made one
// (`cmake --preset packaged && cmake --build --preset packaged`, then
// `cpack -G DEB` in build/packaged): unpacked into a scratch root it finds its
// texts under usr/share/hoshido, shows the chart, and keeps its data in the
// user's own folders whatever the developer variables say.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const packaged = fileURLToPath(new URL('../../../build/packaged/', import.meta.url));
const deb = existsSync(packaged) ? readdirSync(packaged).find((name) => /^hoshido_.*\.deb$/.test(name)) : undefined;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test('the unpacked .deb starts, finds its texts and shows the chart', { skip: !deb && 'no .deb in build/packaged' }, async () => {
  const scratch = mkdtempSync(join(tmpdir(), 'hoshido-deb-'));
  const root = join(scratch, 'root');
  const home = join(scratch, 'home');
  const redirect = join(scratch, 'redirect');
  execFileSync('dpkg', ['-x', join(packaged, deb), root]);

  const env = { ...process.env, HOME: home, GSK_RENDERER: 'cairo', HOSHIDO_DATA_HOME: redirect };
  for (const name of ['XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME']) delete env[name];
  // The start-up probe reports the first frame that shows a chart, which
  // comes only after the text data has been read and installed.
  const program = spawn(join(root, 'usr', 'bin', 'hoshido'), ['--report-first-paint'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const exited = new Promise((resolve) => program.on('exit', (code, signal) => resolve({ code, signal })));
  let out = '';
  program.stdout.on('data', (d) => (out += d));
  for (const end = Date.now() + 60000; !out.includes('chart-paint-epoch-ms') && Date.now() < end; ) await sleep(250);
  program.kill('SIGTERM');
  assert.deepEqual(await exited, { code: 0, signal: null });

  assert.match(out, /^chart-paint-epoch-ms /m, out);
  assert.match(out, /"startup:texts-installed"/);
  assert.ok(existsSync(join(home, '.config', 'app.hoshido')), 'data in the XDG folders');
  assert.ok(!existsSync(redirect), 'HOSHIDO_DATA_HOME is a developer switch');
});

test('the .deb carries hoshido-cli, which answers --help and a chart', { skip: !deb && 'no .deb in build/packaged' }, () => {
  const root = mkdtempSync(join(tmpdir(), 'hoshido-deb-cli-'));
  try {
    execFileSync('dpkg', ['-x', join(packaged, deb), root]);
    const cli = join(root, 'usr', 'bin', 'hoshido-cli');
    assert.match(execFileSync(cli, ['--help']).toString(), /^usage:\n {2}hoshido-cli aisho /m);
    const chart = JSON.parse(execFileSync(cli, ['chart', '--date', '1990-06-15', '--gender', 'female', '--json']).toString());
    assert.equal(chart.bundle.meishiki.insen.pillars.day.index, 47);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
});
